; nasm -f win64: symbols without type information (Type 0), code and data
; told apart only by their sections, and an absolute public symbol.
section .text
global asm_function
asm_function:
    ret
section .data
global asm_variable
asm_variable: dd 1
global asm_absolute
asm_absolute equ 42
