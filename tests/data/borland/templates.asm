; Template names of the Borland C++ scheme for the /V test. The assembler's
; identifiers cannot hold "%", so this object module is written record by
; record and assembled with "nasm -f bin" (see make.sh).

%include "omf.inc"

omf 0x80, 'templates.asm'                      ; THEADR
omf 0x96, 0, '_TEXT', 'CODE'                   ; LNAMES: "", _TEXT, CODE
omf 0x98, 0x28, 1, 0, 2, 3, 1                  ; SEGDEF: _TEXT, 1 byte, class CODE

; PUBDEF: group 0, segment 1; each name is followed by its offset (2 bytes)
; and its type index (1 byte).
omf 0x90, 0, 1, \
    '@ns@%vector$ti%@size$qv', 0, 0, 0, \
    '@%T$t3Foo%@f$qv', 0, 0, 0, \
    '@%T$t11%vector$ti%%@f$qv', 0, 0, 0, \
    '@%T$ii$10%@g$qv', 0, 0, 0, \
    '@%T$gi$x%@h$qv', 0, 0, 0, \
    '@%T$mi$A@B$c%@k$qv', 0, 0, 0, \
    '@%T$ti%@%U$tc%@f$qv', 0, 0, 0, \
    '@%T$ti%x@f$qv', 0, 0, 0, \
    '@%vector$ti%@$bctr$qv', 0, 0, 0, \
    '@%vector$t6ns@Foo%@$bdtr$qv', 0, 0, 0, \
    '@%max$ti%$qii', 0, 0, 0, \
    '@Foo@%max$ti%$qii', 0, 0, 0, \
    '@%T$ii%@f$qv', 0, 0, 0, \
    '@%vector$ti%', 0, 0, 0

; The names, in order, test: a template in a nested scope; a counted type
; argument; a counted argument that holds "%" characters; a value argument;
; an address argument; a member argument with its class path; two template
; names in one scope; text after a template name that is not written; a
; template class's constructor; a destructor whose template argument holds
; "::"; a template function without a scope (written as it stands) and in
; a scope (cut at its "$"); a value without its "$" (the dropped type text
; and the mark); a template name alone (not decoded).

omf 0x8A, 0                                    ; MODEND
