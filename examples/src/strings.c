/* C functions of a DLL, one object each in the library strings.lib. */
int string_length(const char* s) {
    int n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}
