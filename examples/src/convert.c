/* A __stdcall function and exported data. */
int conversion_count = 0;
int __stdcall to_upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
