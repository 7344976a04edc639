; 32-bit segments. Offsets below 64 KiB still give PUBDEF records; the label
; past 64 KiB in the 32-bit BSS segment gives a PUBDEF32 record, with a
; 4-byte offset. Every label says whether the reader is to export it.

segment _TEXT32 public use32 class=CODE

global _Entry32                 ; code: exported (PUBDEF)
global @FastEntry@8             ; fastcall-style name: exported (PUBDEF)

_Entry32:
        ret
@FastEntry@8:
        ret

segment _BSS32 public use32 class=BSS

global _near_buffer             ; offset 0: exported (PUBDEF)
global _far_buffer              ; offset 0x12000: exported (PUBDEF32)
_near_buffer:
        resb 0x12000
_far_buffer:
        resd 1
