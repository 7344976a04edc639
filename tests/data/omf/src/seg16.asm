; 16-bit segments: the assembler writes PUBDEF records with 16-bit offsets.
; Every label says whether the reader is to export it.

segment _TEXT public use16 class=CODE

global _Entry16                 ; code: exported
global LongerPublicName16       ; a longer name: exported
extern _Imported                ; external reference (EXTDEF): not exported

_Entry16:
        call _Imported
local_label:                    ; not global: not exported
        ret
LongerPublicName16:
        jmp local_label

segment _DATA public use16 class=DATA

global _table                   ; data: exported
_table: dw 1, 2, 3
