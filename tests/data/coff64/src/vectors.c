/* A 256-bit constant: clang makes __ymm@ COMDATs for AVX code. */
typedef double v4 __attribute__((vector_size(32)));
v4 add4(v4 a) {
    v4 k = {1.5, 2.5, 3.5, 4.5};
    return a + k;
}
