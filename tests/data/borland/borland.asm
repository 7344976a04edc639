; Public names of the Borland C++ scheme for the /V test, assembled with
; "nasm -f obj" (see make.sh). The names hold no "%": templates.asm has
; the template names. Each label's comment says what the name tests.

segment _TEXT public class=CODE use16

global @Foo@bar$qxupcr3Foo
global @Foo@$bctr$qv
global @ns@Foo@$bdtr$qv
global @Foo@$basg$qrx3Foo
global @Foo@$bnwa$qui
global @Foo@$opc$qv
global @Foo@count
global @f$qit1t1
global @f$qzcucsculuiei
global @f$qM3Fooi
global @f$qM3Fooqi$v
global @f$qpqi$v
global @f$qa10$a3$c
global @$vc1$12$3$4$
global @FOO$QV
global @Foo@bar$wxqv
global @Foo@$bzzz$qi
global @f$qpct1t2
global @$bctr$qv
global @f$qpqgggggggggd$vt1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1
global @g$qiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
global @foo
global _main

@Foo@bar$qxupcr3Foo:    ; member function: prefixes, huge pointer, reference, counted name
@Foo@$bctr$qv:          ; constructor
@ns@Foo@$bdtr$qv:       ; destructor in a nested scope
@Foo@$basg$qrx3Foo:     ; operator =
@Foo@$bnwa$qui:         ; operator new[]
@Foo@$opc$qv:           ; conversion operator
@Foo@count:             ; static data member: no "$" part
@f$qit1t1:              ; back-references
@f$qzcucsculuiei:       ; basic types and their prefixes
@f$qM3Fooi:             ; pointer to a data member
@f$qM3Fooqi$v:          ; pointer to a member function
@f$qpqi$v:              ; pointer to a function with its return type
@f$qa10$a3$c:           ; two-dimensional array
@$vc1$12$3$4$:          ; virtual-call thunk
@FOO$QV:                ; capitals only: decoded as small letters
@Foo@bar$wxqv:          ; const volatile member function
@Foo@$bzzz$qi:          ; unknown operator code: partial text and the mark
@f$qpct1t2:             ; back-reference to a back-reference: partial text and the mark
@$bctr$qv:              ; constructor without a class: the mark alone
; 62 characters that ask for over 3000: the text is cut to 511 characters
@f$qpqgggggggggd$vt1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1t1:
; 69 characters: only the first 62 are decoded
@g$qiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii:
@foo:                   ; begins with "@" but has no "$" part: not decoded
_main:                  ; a C name: not decoded
    ret
