// Console output for the test programs, which have no C run time: only the
// three kernel32 functions they import.
#pragma once
typedef void* HANDLE;
extern "C" {
__declspec(dllimport) HANDLE __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(HANDLE file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int code);
}

static void put(const char* s)
{
    unsigned long n = 0, written = 0;
    while (s[n])
        ++n;
    WriteFile(GetStdHandle((unsigned long)-11), s, n, &written, 0);
}

static void put(int v)
{
    char buf[16];
    int i = 15;
    unsigned u = v < 0 ? 0u - (unsigned)v : (unsigned)v;
    buf[i] = 0;
    do {
        buf[--i] = (char)('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        buf[--i] = '-';
    put(buf + i);
}

static void line(const char* label, int v)
{
    put(label);
    put(" ");
    put(v);
    put("\n");
}
