// The tables of names and texts, by family of the grammar. A case that
// fails to decode has the empty text.
#include "McTestSupport.h"

namespace {

// Qualified names, namespaces, anonymous namespaces, local scopes, lambdas,
// unnamed types, name back-references, hashed names.
constexpr McCase NamesCases[] = {
    {"?x@@3HA", "int x"},
    {"?x@ns@@3HA", "int ns::x"},
    {"?x@inner@outer@@3HA", "int outer::inner::x"},
    {"?f@A@?A0x1234abcd@@QAEXXZ", "public: void __thiscall `anonymous namespace'::A::f(void)"},
    {"?x@?A0x5d3a@@3HA", "int `anonymous namespace'::x"},
    {"?x@?1??f@@YAXXZ@4HA", "int `void __cdecl f(void)'::`2'::x"},
    {"?$TSS0@?1??f@@YAXXZ@4HA", "int `void __cdecl f(void)'::`2'::$TSS0"},
    {"?$S1@?1??f@@YAXXZ@4IA", "unsigned int `void __cdecl f(void)'::`2'::$S1"},
    {"?lam@@3V<lambda_0>@@A", "class <lambda_0> lam"},
    {"??R<lambda_0>@@QEBA?A?<auto>@@H@Z",
     "public: <auto> __cdecl <lambda_0>::operator()(int) const"},
    {"?unnamed_var@@3U<unnamed-type-unnamed_var>@@A",
     "struct <unnamed-type-unnamed_var> unnamed_var"},
    {"?f@@YAXUS@ns@@PEAU12@AEAU12@@Z",
     "void __cdecl f(struct ns::S, struct ns::S *, struct ns::S &)"},
    // a name that shows the text of one remembered is not remembered again
    {"?x@a@a@b@@3V2@A", "class b b::a::a::x"},
    {"?x@?$a@H@?$a@H@b@@3V2@A", "class b b::a<int>::a<int>::x"},
    // an anonymous namespace is remembered by the text after "?A"
    {"?x@?A0xab@@3V1@A", "class 0xab `anonymous namespace'::x"},
    {"?x@?A@@3HA", "int `anonymous namespace'::x"},
    {"??@abcdef0123@", "??@abcdef0123@"},
    {"?f@@YAXXZabc", "void __cdecl f(void)"},
    {"?x@@3HX", ""},
    {"?x@", ""},
    {"?x", ""},
    {"?x@@", ""},
    {"?x@@3", ""},
    {"?f@@YAX0@Z", ""},
    {"?f@@YAXU0@@Z", "void __cdecl f(struct f)"},
    // conversion operators whose local scopes hold the name: each symbol's
    // operator takes its own return type
    {"??1OA@?1???BA@@QEBA?AVX@@XZ@QEAA@XZ", "public: __cdecl `public: class X __cdecl A::operator "
                                            "class X(void) const'::`2'::OA::~OA(void)"},
    {"??ROA@?1???BA@@QEBAHXZ@QEHAAXXZ", "public: void __cdecl `public: int __cdecl A::operator "
                                        "int(void) const'::`2'::OA::operator()(void) &&"},
    {"??1?$S@UOA@?1???$?BH@A@@QEBA?AVX@@XZ@@@QEAA@XZ",
     "public: __cdecl S<struct `public: class X __cdecl A::operator<int> class X(void) "
     "const'::`2'::OA>::~S<struct `public: class X __cdecl A::operator<int> class X(void) "
     "const'::`2'::OA>(void)"},
    // a numbered scope outside a function, which llvm-undname refuses
    {"?x@?1@3HA", "int `2'::x", true},
    // any other "?" begins an identifier, and "??" a nested symbol only after a number
    {"?x@?Mocker@@3HA", "int ?Mocker::x"},
    {"??1?thParam@N@@QAE@XZ", "public: __thiscall N::?thParam::~?thParam(void)"},
    {"?x@?@@3HA", "int ?::x"},
    {"?x@??f@@3HA", "int ??f::x"},
    {"?x@?1x@@3V1@A", "class ?1x ?1x::x"},
    // a digit and "@" end the name only before what a symbol's type begins with
    {"?x@?1@@3HA", "int ?1::x"},
    {"?d@b@?8@1@1HA", "protected: static int b::?8::b::d"},
    {"?x@b@?6@0c@@3HA", "int c::x::?6::b::x"},
    {"?x@?1@a@@3HA", "int a::?1::x"},
    // a numbered scope that no function follows is remembered, as llvm-undname
    // remembers the identifier it reads there
    {"?x@?O@@3V1@A", "class `14' `14'::x", true},
    {"f@@YAXXZ", ""},
};

// Class and function templates and every kind of argument.
constexpr McCase TemplatesCases[] = {
    {"??$Twice@H@@YAHH@Z", "int __cdecl Twice<int>(int)"},
    {"?x@@3V?$A@V?$B@H@@@@A", "class A<class B<int>> x"},
    {"??0?$A@H@@QAE@XZ", "public: __thiscall A<int>::A<int>(void)"},
    {"??1?$A@H@@QAE@XZ", "public: __thiscall A<int>::~A<int>(void)"},
    {"??$Num@$04@@YAHXZ", "int __cdecl Num<5>(void)"},
    {"??$Num@$0?6@@YAHXZ", "int __cdecl Num<-7>(void)"},
    {"??$Num@$0A@@@YAHXZ", "int __cdecl Num<0>(void)"},
    {"??$Num@$0PECEA@@@YAHXZ", "int __cdecl Num<1000000>(void)"},
    // numbers: the sign as written, the last 64 bits unsigned
    {"??$Num@$0PPPPPPPPPPPPPPPP@@@YAHXZ", "int __cdecl Num<18446744073709551615>(void)"},
    {"??$Num@$0BEAFHLHOPHBEAFHLHOPHGHIBEP@@@YAHXZ", "int __cdecl Num<1442695040888963407>(void)"},
    {"??$Num@$0?A@@@YAHXZ", "int __cdecl Num<-0>(void)"},
    {"??$Addr@$1?gx@@3HA@@YAHXZ", "int __cdecl Addr<&int gx>(void)"},
    {"??$f@$E?x@@3HA@@YAXXZ", "void __cdecl f<int x>(void)"},
    {"??$f@$1@@YAXXZ", "void __cdecl f<&>(void)"},
    {"??$f@$F0A@@@YAXXZ", "void __cdecl f<{1, 0}>(void)"},
    {"??$f@$G0A@A@@@YAXXZ", "void __cdecl f<{1, 0, 0}>(void)"},
    {"??$f@$H?f@A@@QAEXXZ0@@YAXXZ",
     "void __cdecl f<{public: void __thiscall A::f(void), 1}>(void)"},
    {"??$f@$I?f@A@@QAEXXZ0A@@@YAXXZ",
     "void __cdecl f<{public: void __thiscall A::f(void), 1, 0}>(void)"},
    {"??$f@$J?f@A@@QAEXXZ0A@A@@@YAXXZ",
     "void __cdecl f<{public: void __thiscall A::f(void), 1, 0, 0}>(void)"},
    {"??$f@$HA@@@YAXXZ", "void __cdecl f<{0}>(void)"},
    {"??$f@$JA@B@C@@@YAXXZ", "void __cdecl f<{0, 1, 2}>(void)"},
    {"??$MF2@$H??_9MI@@$BA@AA7@@YAHXZ",
     "int __cdecl MF2<{[thunk]: __cdecl MI::`vcall'{0, {flat}}, 8}>(void)"},
    {"??$f@$$V@@YAXXZ", "void __cdecl f<>(void)"},
    {"??$f@$$Z@@YAXXZ", "void __cdecl f<>(void)"},
    {"??$f@H$$ZD@@YAXXZ", "void __cdecl f<int, char>(void)"},
    {"??$f@$S@@YAXXZ", "void __cdecl f<>(void)"},
    {"??$f@$$$VH@@YAXXZ", "void __cdecl f<int>(void)"},
    // templates as arguments
    {"??$q_q@$$Ydetail@@@@1HB", "protected: static int const q_q<detail>"},
    {"??$x@$$Ymap@1@K@@YAXXZ", "void __cdecl x<map::map, unsigned long>(void)"},
    // auto parameters, which llvm-undname refuses: the type, then the value
    {"??$Auto@$MH04@@YAHXZ", "int __cdecl Auto<5>(void)", true},
    {"??$Auto@$MD0GD@@@YAHXZ", "int __cdecl Auto<99>(void)", true},
    {"??$Auto@$MPEAH1?gx@@3HA@@YAHXZ", "int __cdecl Auto<&int gx>(void)", true},
    {"??$Auto@$MH@@YAHXZ", ""},
    {"??$?BD@Conv@@QEAADXZ", "public: char __cdecl Conv::operator<char> char(void)"},
    // templates named by the codes of data symbols or by codes with no name
    {"??$?_7H@@3HA", "int <int>"},
    {"??$?_PH@@3HA", "int <int>"},
    {"??$?__FH@@3HA", "int <int>"},
    {"??$?_DH@@3HA", "int `vbase dtor'<int>"},
    {"??$?_CH@@3HA", "int <int>"},
    {"??$?_RH@@3HA", "int <int>"},
    {"??$?__0H@@3HA", "int <int>"},
    // the template of an argument's symbol is remembered after the symbol
    {"?x@@3V?$a@$1??$f@H@g@@YAXV1@@ZV2@@@A",
     "class a<&void __cdecl g::f<int>(class g), class f<int>> x"},
    {"?x@@3V?$a@$H??$?0H@g@@QAE@XZA@V2@@@A",
     "class a<{public: __thiscall g::g<int>(void), 0}, class g<int>> x"},
    {"?x@@3V?$a@$E?f@@3HAV1@@@A", "class a<int f, class f> x"},
    {"??$?2H@@3HA", "int operator new<int>"},
    {"??$?0H@?$pair@HH@std@@QEAA@H@Z",
     "public: __cdecl std::pair<int, int>::pair<int, int><int>(int)"},
    {"?st@?$Box@U?$Box@D@@@@2U?$Box@D@@A",
     "public: static struct Box<char> Box<struct Box<char>>::st"},
    {"?f@?$A@H@@QAEXV1@@Z", "public: void __thiscall A<int>::f(class A<int>)"},
    {"?f@@YAXPAU?$A@H@@PAU?$A@D@@PAU1@@Z",
     "void __cdecl f(struct A<int> *, struct A<char> *, struct A<int> *)"},
    // templates named by operators are remembered but for a symbol's own name
    {"?x@?$?HH@@3V1@A", "class operator+<int> operator+<int>::x"},
    {"?x@a@?$?_7H@@3V2@A", "class <int> <int>::a::x"},
    {"??$_Destroy@PEAHH@std@@YAXPEAH0AEAV?$allocator@H@0@@Z",
     "void __cdecl std::_Destroy<int *, int>(int *, int *, class std::allocator<int> &)"},
    {"??$vt@H@@3HA", "int vt<int>"},
    {"??$f@$$A6AHH@Z@@YAXXZ", "void __cdecl f<int __cdecl(int)>(void)"},
    {"??$f@$$A8@@EAAXXZ@@YAXXZ", "void __cdecl f<void __cdecl(void)>(void)"},
    {"??$f@$$BY01H@@YAXXZ", "void __cdecl f<int[2]>(void)"},
    {"??$f@$$CBH@@YAXXZ", "void __cdecl f<int const>(void)"},
    // type arguments are not remembered; the parameters of function types in
    // them are, for the whole list
    {"??$f@$$A6AXPAH0@Z@@YAXXZ", "void __cdecl f<void __cdecl(int *, int *)>(void)"},
    {"??$f@$$A6AX_N@Z$$A6AH0@Z@@YAXXZ",
     "void __cdecl f<void __cdecl(bool), int __cdecl(bool)>(void)"},
    {"??$f@PAH$$A6AX0@Z@@YAXXZ", ""},
    {"??$f@PAH0@@YAXXZ", ""},
    // template parameters, which llvm-undname refuses
    {"??$f@$D0@@YAXXZ", "void __cdecl f<`template-parameter-1'>(void)", true},
    {"??$f@$Q0@@YAXXZ", "void __cdecl f<`template-parameter-1'>(void)", true},
    {"??$f@$D@@YAXXZ", ""},
    {"??$f@$0@@YAXXZ", ""},
    {"??$f@H", ""},
    {"??$f@$H?f@A@@QAEXXZ@@YAXXZ", ""},
};

// Every operator code at its three levels, and the codes that do not exist.
constexpr McCase OperatorsCases[] = {
    {"??0A@@QAE@XZ", "public: __thiscall A::A(void)"},
    {"??1A@@UAE@XZ", "public: virtual __thiscall A::~A(void)"},
    {"??2@YAPAXI@Z", "void * __cdecl operator new(unsigned int)"},
    {"??3@YAXPAX@Z", "void __cdecl operator delete(void *)"},
    {"??4A@@QAEAAV0@ABV0@@Z", "public: class A & __thiscall A::operator=(class A const &)"},
    {"??5A@@QAEHH@Z", "public: int __thiscall A::operator>>(int)"},
    {"??6A@@QAEHH@Z", "public: int __thiscall A::operator<<(int)"},
    {"??7A@@QAEHXZ", "public: int __thiscall A::operator!(void)"},
    {"??8A@@QAE_NABV0@@Z", "public: bool __thiscall A::operator==(class A const &)"},
    {"??9A@@QAE_NABV0@@Z", "public: bool __thiscall A::operator!=(class A const &)"},
    {"??AA@@QAEHH@Z", "public: int __thiscall A::operator[](int)"},
    {"??BA@@QAEHXZ", "public: int __thiscall A::operator int(void)"},
    {"??CA@@QAEPAV0@XZ", "public: class A * __thiscall A::operator->(void)"},
    {"??DA@@QAEHXZ", "public: int __thiscall A::operator*(void)"},
    {"??EA@@QAEHXZ", "public: int __thiscall A::operator++(void)"},
    {"??FA@@QAEHXZ", "public: int __thiscall A::operator--(void)"},
    {"??GA@@QAEHXZ", "public: int __thiscall A::operator-(void)"},
    {"??H@YAHHH@Z", "int __cdecl operator+(int, int)"},
    {"??IA@@QAEHH@Z", "public: int __thiscall A::operator&(int)"},
    {"??JA@@QAEHH@Z", "public: int __thiscall A::operator->*(int)"},
    {"??KA@@QAEHH@Z", "public: int __thiscall A::operator/(int)"},
    {"??LA@@QAEHH@Z", "public: int __thiscall A::operator%(int)"},
    {"??MA@@QAE_NH@Z", "public: bool __thiscall A::operator<(int)"},
    {"??NA@@QAE_NH@Z", "public: bool __thiscall A::operator<=(int)"},
    {"??OA@@QAE_NH@Z", "public: bool __thiscall A::operator>(int)"},
    {"??PA@@QAE_NH@Z", "public: bool __thiscall A::operator>=(int)"},
    {"??QA@@QAEHH@Z", "public: int __thiscall A::operator,(int)"},
    {"??RA@@QAEHHH@Z", "public: int __thiscall A::operator()(int, int)"},
    {"??SA@@QAEHXZ", "public: int __thiscall A::operator~(void)"},
    {"??TA@@QAEHH@Z", "public: int __thiscall A::operator^(int)"},
    {"??UA@@QAEHH@Z", "public: int __thiscall A::operator|(int)"},
    {"??VA@@QAEHH@Z", "public: int __thiscall A::operator&&(int)"},
    {"??WA@@QAEHH@Z", "public: int __thiscall A::operator||(int)"},
    {"??XA@@QAEHH@Z", "public: int __thiscall A::operator*=(int)"},
    {"??YA@@QAEHH@Z", "public: int __thiscall A::operator+=(int)"},
    {"??ZA@@QAEHH@Z", "public: int __thiscall A::operator-=(int)"},
    {"??_0A@@QAEHH@Z", "public: int __thiscall A::operator/=(int)"},
    {"??_1A@@QAEHH@Z", "public: int __thiscall A::operator%=(int)"},
    {"??_2A@@QAEHH@Z", "public: int __thiscall A::operator>>=(int)"},
    {"??_3A@@QAEHH@Z", "public: int __thiscall A::operator<<=(int)"},
    {"??_4A@@QAEHH@Z", "public: int __thiscall A::operator&=(int)"},
    {"??_5A@@QAEHH@Z", "public: int __thiscall A::operator|=(int)"},
    {"??_6A@@QAEHH@Z", "public: int __thiscall A::operator^=(int)"},
    {"??_DA@@QAEXXZ", "public: void __thiscall A::`vbase dtor'(void)"},
    {"??_EA@@UAEPAXI@Z",
     "public: virtual void * __thiscall A::`vector deleting dtor'(unsigned int)"},
    {"??_FA@@QAEXXZ", "public: void __thiscall A::`default ctor closure'(void)"},
    {"??_GA@@UAEPAXI@Z",
     "public: virtual void * __thiscall A::`scalar deleting dtor'(unsigned int)"},
    {"??_HA@@QAEXXZ", "public: void __thiscall A::`vector ctor iterator'(void)"},
    {"??_IA@@QAEXXZ", "public: void __thiscall A::`vector dtor iterator'(void)"},
    {"??_JA@@QAEXXZ", "public: void __thiscall A::`vector vbase ctor iterator'(void)"},
    {"??_KA@@QAEXXZ", "public: void __thiscall A::`virtual displacement map'(void)"},
    {"??_LA@@QAEXXZ", "public: void __thiscall A::`eh vector ctor iterator'(void)"},
    {"??_MA@@QAEXXZ", "public: void __thiscall A::`eh vector dtor iterator'(void)"},
    {"??_NA@@QAEXXZ", "public: void __thiscall A::`eh vector vbase ctor iterator'(void)"},
    {"??_OA@@QAEXXZ", "public: void __thiscall A::`copy ctor closure'(void)"},
    {"??_TA@@QAEXXZ", "public: void __thiscall A::`local vftable ctor closure'(void)"},
    {"??_U@YAPAXI@Z", "void * __cdecl operator new[](unsigned int)"},
    {"??_V@YAXPAX@Z", "void __cdecl operator delete[](void *)"},
    {"??_XA@@QAEXXZ", "public: void __thiscall A::(void)"},
    {"??_YA@@QAEXXZ", "public: void __thiscall A::(void)"},
    {"??__AA@@QAEXXZ", "public: void __thiscall A::`managed vector ctor iterator'(void)"},
    {"??__BA@@QAEXXZ", "public: void __thiscall A::`managed vector dtor iterator'(void)"},
    {"??__CA@@QAEXXZ", "public: void __thiscall A::`EH vector copy ctor iterator'(void)"},
    {"??__DA@@QAEXXZ", "public: void __thiscall A::`EH vector vbase copy ctor iterator'(void)"},
    {"??__GA@@QAEXXZ", "public: void __thiscall A::`vector copy ctor iterator'(void)"},
    {"??__HA@@QAEXXZ", "public: void __thiscall A::`vector vbase copy constructor iterator'(void)"},
    {"??__IA@@QAEXXZ",
     "public: void __thiscall A::`managed vector vbase copy constructor iterator'(void)"},
    {"??__K_ab@@YAHPBD@Z", "int __cdecl operator \"\"_ab(char const *)"},
    {"??__LA@@QAEXXZ", "public: void __thiscall A::operator co_await(void)"},
    {"??__MA@@QAEXXZ", "public: void __thiscall A::operator<=>(void)"},
    {"??_AA@@QAEXXZ", ""},
    {"??_PA@@QAEXXZ", ""},
    {"??_QA@@QAEXXZ", "public: void __thiscall A::(void)"},
    {"??_WA@@QAEXXZ", "public: void __thiscall A::(void)"},
    {"??__NA@@QAEXXZ", "public: void __thiscall A::(void)"},
    {"??_ZA@@QAEXXZ", "public: void __thiscall A::(void)"},
    {"??_aA@@QAEXXZ", ""},
};

// Virtual tables, RTTI, string literals, guards, dynamic initializers, thunks
// and extern "C".
constexpr McCase SpecialCases[] = {
    {"??_7A@@6B@", "const A::`vftable'"},
    {"??_7A@@6BB@@@", "const A::`vftable'{for `B'}"},
    {"??_7A@@6BB@@C@@@", "const A::`vftable'{for `B'}"},
    {"??_7B@@6BC@@", "const B::`vftable'{for `C'}"},
    {"??_8A@@7B@", "const A::`vbtable'"},
    {"??_SA@@6B@", "const A::`local vftable'"},
    {"??_R0?AVA@@@8", "class A `RTTI Type Descriptor'"},
    {"??_R0?AUS@ns@@@8", "struct ns::S `RTTI Type Descriptor'"},
    {"??_R0H@8", "int `RTTI Type Descriptor'"},
    // the descriptor stands where a declared name would
    {"??_R0PAH@8", "int *`RTTI Type Descriptor'"},
    {"??_R0P6AHH@Z@8", "int (__cdecl *`RTTI Type Descriptor')(int)"},
    {"??_R0PAY02H@8", "int (*`RTTI Type Descriptor')[3]"},
    {"??_R0$$A6AXXZ@8", "void __cdecl `RTTI Type Descriptor'(void)"},
    {"??_R0P8A@@AEHH@Z@8", "int (__thiscall A::*`RTTI Type Descriptor')(int)"},
    {"??_R1A@?0A@EA@B@@8", "B::`RTTI Base Class Descriptor at (0, -1, 0, 64)'"},
    {"??_R1A@?0A@EA@B@@", "B::`RTTI Base Class Descriptor at (0, -1, 0, 64)'"},
    {"??_R2A@@8", "A::`RTTI Base Class Array'"},
    {"??_R3A@@8", "A::`RTTI Class Hierarchy Descriptor'"},
    {"??_R4A@@6B@", "const A::`RTTI Complete Object Locator'"},
    {"??_C@_05CJBACGMB@hello?$AA@", "\"hello\""},
    {"??_C@_00CNPNBAHC@?$AA@", "\"\""},
    {"??_C@_1M@DGADBFPO@?$AAh?$AAe?$AAl?$AAl?$AAo?$AA?$AA@", "L\"hello\""},
    {"??_C@_07OKDDHGAP@a?$AAb?$AAc?$AA?$AA?$AA@", "u\"abc\""},
    {"??_C@_0M@KFBDLODB@a?$AA?$AA?$AAb?$AA?$AA?$AA?$AA?$AA?$AA?$AA@", "U\"ab\""},
    {"??_C@_0BL@LOHAIJJF@a?6b?7?$CCc?8?2d?$DPe?0f?1g?3h?4i?5j?9k?$AB?$PP?a?$AA@",
     "\"a\\nb\\t\\\"c\\'\\\\d?e,f/g:h.i j-k\\x01\\xFF\\xE1\""},
    {"??_C@_0ED@FJIFLFEO@this?5is?5a?5rather?5long?5string?5lit@",
     "\"this is a rather long string lit\"..."},
    {"??_C@_03JMBMIHCJ@x?C?$KJ?$AA@", "\"x\\xC3\\xA9\""},
    // the width of a "_0" literal: by its trailing zero bytes when shorter
    // than 32 bytes, else by the share of zero bytes; hexadecimal escapes
    // have two digits a byte
    {"??_C@_03NAKIHBFL@?$AA?$AI?$AA?$AA@", "u\"\\x0800\""},
    {"??_C@_05HFCHJFIJ@abc?4?$AA?$AA@", "u\"\\x6261\\x2E63\""},
    {"??_C@_03A@a?$AAb?$AA@", "\"a\\0b\""},
    {"??_C@_0M@NAKHMMNN@?z?u?$AB?$AA?$AP?$PO?$AA?$AA?$AA?$AA?$AA?$AA@", "U\"\\x01F5FA\\xFE0F\""},
    {"??_C@_19MJBADBBG@?$AA?S?$AFv?$AI?S?GM?$AA?$AA@", "L\"\\xD3\\x0576\\x08D3\\xC74D\""},
    {"??_C@_0EA@A@a?$AAb?$AAc?$AAd?$AAe?$AAf?$AAg?$AAh?$AAi?$AAj?$AAk?$AAl?$AAm?$AAn?$AAo?$AAp?$"
     "AA@",
     "u\"abcdefghijklmnop\"..."},
    {"??_C@_0EA@A@a?$AAb?$AAc?$AAd?$AAe?$AAf?$AAg?$AAh?$AAi?$AAjJkKlLmMnNoOpP@",
     "\"a\\0b\\0c\\0d\\0e\\0f\\0g\\0h\\0i\\0jJkKlLmMnNoOpP\"..."},
    // an empty hash
    {"??_C@_02@r1?$AA@", "\"r1\""},
    // a wide literal longer than its shown units, which llvm-undname shows
    // as though whole
    {"??_C@_1EA@A@?$AAa?$AAb@", "L\"ab\"...", true},
    {"??_C@_05CJBACGMB@hello", ""},
    {"??_C@_05CJBACGMB@hel?$ZZ@", ""},
    {"??_C@_25CJBACGMB@hello@", ""},
    // two string literals in one name, as template arguments, which llvm-undname refuses
    {"??$f@$1??_C@_01CPLAODJH@a?$AA@$1??_C@_01CPLAODJH@bcdefghijklmnopqrstuvwxyz0123456789?$AA@@@"
     "YAXXZ",
     "void __cdecl f<&\"a\", &\"bcdefghijklmnopqrstuvwxyz0123456789\">(void)", true},
    {"??_B?1??f@@YAXXZ@51", "`void __cdecl f(void)'::`2'::`local static guard'{2}"},
    {"??_B?1??f@@YAXXZ@5A@", "`void __cdecl f(void)'::`2'::`local static guard'"},
    {"??_B?1??f@@YAXXZ@5BAAAAAAAB@", "`void __cdecl f(void)'::`2'::`local static guard'{1}"},
    // only guards have a number: another "5", or "$" and no thunk's digit, is no function's
    // letter
    {"?x@a@@5YAPAXXZ", "public: void * __cdecl a::x(void)"},
    {"?f@A@@$EAAPEAXI@Z", "public: void * __cdecl A::f(unsigned int)"},
    {"?f@A@@$R6AAPEAXI@Z", "public: void * __cdecl A::f(unsigned int)"},
    {"??__J?1??f@@YAXXZ@51", "`void __cdecl f(void)'::`2'::`local static thread guard'{2}"},
    {"??__Ex@@YAXXZ", "void __cdecl `dynamic initializer for 'x''(void)"},
    {"??__Fx@@YAXXZ", "void __cdecl `dynamic atexit destructor for 'x''(void)"},
    {"??__E__ioinit@std@@YAXXZ", "void __cdecl `dynamic initializer for 'std::__ioinit''(void)"},
    {"??__E?x@A@@2HA@@YAXXZ",
     "void __cdecl `dynamic initializer for `public: static int A::x''(void)"},
    {"?f@A@@W7EAAXXZ", "[thunk]: public: virtual void __cdecl A::f`adjustor{8}'(void)"},
    {"?f@A@@G7AEXXZ", "[thunk]: private: void __thiscall A::f`adjustor{8}'(void)"},
    {"?f@A@@O7AEXXZ", "[thunk]: protected: virtual void __thiscall A::f`adjustor{8}'(void)"},
    // an adjustment that is no number is 0, and the name decodes if a pointer follows
    {"?f@A@@WXEAAPAXXZ", "[thunk]: public: virtual void *& __thiscall A::f`adjustor{0}'(void)"},
    {"?f@A@@WEAAXXZ", ""},
    {"?f@A@@$4PPPPPPPM@A@AEXXZ",
     "[thunk]: public: virtual void __thiscall A::f`vtordisp{-4, 0}'(void)"},
    {"?f@A@@$0PPPPPPPM@A@AEXXZ",
     "[thunk]: private: virtual void __thiscall A::f`vtordisp{-4, 0}'(void)"},
    {"?f@A@@$2PPPPPPPM@A@AEXXZ",
     "[thunk]: protected: virtual void __thiscall A::f`vtordisp{-4, 0}'(void)"},
    {"?f@A@@$R4BA@A@PPPPPPPM@A@AEXXZ",
     "[thunk]: public: virtual void __thiscall A::f`vtordispex{16, 0, -4, 0}'(void)"},
    {"??_9A@@$BA@AA", "[thunk]: __cdecl A::`vcall'{0, {flat}}"},
    {"??_9MI@@$BBA@AA", "[thunk]: __cdecl MI::`vcall'{16, {flat}}"},
    {"??_9A@@$BPPPPPPPPPPPPPPPP@AA", "[thunk]: __cdecl A::`vcall'{18446744073709551615, {flat}}"},
    {"?f@@$$J0YAXXZ", "extern \"C\" void __cdecl f(void)"},
    {"??_9A@@$BA@", ""},
    {"?f@A@@$6A@A@AEXXZ", ""},
};

// Every basic and extended type, tags, pointers, references, modifiers,
// arrays, function and member pointers, parameter back-references.
constexpr McCase TypesCases[] = {
    {"?f@@YAXCDEFGHIJKMNO@Z",
     "void __cdecl f(signed char, char, unsigned char, short, unsigned short, int, unsigned int, "
     "long, unsigned long, float, double, long double)"},
    {"?f@@YAX_J_K_N_Q_S_U_W@Z",
     "void __cdecl f(__int64, unsigned __int64, bool, char8_t, char16_t, char32_t, wchar_t)"},
    // the sized integer codes, which llvm-undname does not know
    {"?f@@YAX_D_E_F_G_H_I_L_M@Z",
     "void __cdecl f(__int8, unsigned __int8, __int16, unsigned __int16, __int32, unsigned "
     "__int32, __int128, unsigned __int128)",
     true},
    {"?f@@YAX$$T@Z", "void __cdecl f(std::nullptr_t)"},
    {"?f@@YAXTU@@UV@@VW@@W4E@@@Z", "void __cdecl f(union U, struct V, class W, enum E)"},
    {"?f@@YAXAEAH$$QEAH@Z", "void __cdecl f(int &, int &&)"},
    {"?f@@YAXPAH@Z", "void __cdecl f(int *)"},
    {"?f@@YAXQEIAH@Z", "void __cdecl f(int *const __restrict)"},
    {"?f@@YAXREAH@Z", "void __cdecl f(int *volatile)"},
    {"?f@@YAXSEAH@Z", "void __cdecl f(int *const volatile)"},
    {"?f@@YAXPEIAH@Z", "void __cdecl f(int *__restrict)"},
    {"?x@@3PEFAHEA", "int __unaligned *x"},
    {"?x@@3PEFAPEAHEA", "int *__unaligned *x"},
    {"?x@@3AEFAPEAHEA", "int *__unaligned &x"},
    {"?f@@YAXPBHPCHPDH@Z", "void __cdecl f(int const *, int volatile *, int const volatile *)"},
    {"?f@@YAXPAPAH@Z", "void __cdecl f(int **)"},
    {"?f@@YAXY01H@Z", "void __cdecl f(int[2])"},
    {"?x@@3PAY01HA", "int (*x)[2]"},
    {"?f@@YAXPEAY02HAEAY134H@Z", "void __cdecl f(int (*)[3], int (&)[4][5])"},
    {"?f@@YAXPEAY01$$CBH@Z", "void __cdecl f(int const (*)[2])"},
    // no space between a pointer element and the "(" of the array's pointer
    {"?f@@YAXAAY02PBD@Z", "void __cdecl f(char const *(&)[3])"},
    {"?f@@YAXAAY02QBD@Z", "void __cdecl f(char const *const (&)[3])"},
    {"?f@@YAXPAY01PAH@Z", "void __cdecl f(int *(*)[2])"},
    {"?f@@YAXP6AHH@Z@Z", "void __cdecl f(int (__cdecl *)(int))"},
    {"?f@@YAXP6APAHXZ@Z", "void __cdecl f(int * (__cdecl *)(void))"},
    {"?f@@YAXP8A@@EAAHH@Z@Z", "void __cdecl f(int (__cdecl A::*)(int))"},
    {"?fmp@@YAXPEQM@@HP81@EAAXXZP81@EBAHH@Z@Z",
     "void __cdecl fmp(int M::*, void (__cdecl M::*)(void), int (__cdecl M::*)(int) const)"},
    {"?f@@YAXPEQA@@P6AHH@Z@Z", "void __cdecl f(int (__cdecl *A::*)(int))"},
    {"?fnoexp@@YAXP6AXX_E@Z", "void __cdecl fnoexp(void (__cdecl *)(void) noexcept)"},
    {"?f@@YAXHZZ", "void __cdecl f(int, ...)"},
    {"?f@@YAXZZ", "void __cdecl f(...)"},
    {"?fbr2@@YAXP6AHH@Z0U?$Box@H@@1@Z", "void __cdecl fbr2(int (__cdecl *)(int), int (__cdecl "
                                        "*)(int), struct Box<int>, struct Box<int>)"},
    // volatile references, which llvm-undname refuses
    {"?f@@YAX$$REAH@Z", "void __cdecl f(int &&volatile)", true},
    // volatile references, which llvm-undname refuses
    {"?f@@YAXBEAH@Z", "void __cdecl f(int &volatile)", true},
    {"?f@@YAXL@Z", ""},
    {"?f@@YAX_X@Z", ""},
    {"?f@@YAXPAZ@Z", ""},
    {"?f@@YAXY0A@H@Z", "void __cdecl f(int[])"},
    // the qualifier letters of members, which references take as the others
    {"?f@@YAXARH@Z", "void __cdecl f(int const &)"},
    {"?f@@YAX$$QTH@Z", "void __cdecl f(int const volatile &&)"},
    // the qualifiers of a pointer that a member points to are dropped
    {"?x@@3PEQA@@QEIAHQ1@", "int *A::*x"},
    {"?f@@YAXPEQA@@PEFAH@Z", "void __cdecl f(int *A::*)"},
    {"?x@@3PEIFRA@@PEAHQ1@", "int *const __unaligned A::*__restrict x"},
    // a type shown by its name, remembered as a name and as a parameter
    {"?f@@YAX?AUa@@0V1@@Z", "void __cdecl f(AUa, AUa, class AUa)"},
    {"?f@@YAX??$A@H@@V1@@Z", "void __cdecl f(A<int>, class A<int>)"},
    {"?f@@YAX?<auto>@@@Z", "void __cdecl f(<auto>)"},
    {"?x@@3?AH@@B", "AH x"},
    // a letter of a reference that is none is passed over when a pointer follows
    {"?x@@3A@PAHA", "int *&x"},
    {"?x@@3A@$$A6APAHXZA", "int * (__cdecl &x)(void)"},
    {"?x@@3A@HA", ""},
    {"?x@@3AE6QCHA", "int volatile *const &x"},
    // "E", "I" and "F" come in this order
    {"?f@@YAXAIEPAH@Z", "void __cdecl f(int *&__restrict)"},
    // any letter that is no qualifier's is passed over so too
    {"?f@@YA?ZPAHXZ", "int * __cdecl f(void)"},
    {"??$f@$$CZPAH@@YAXXZ", "void __cdecl f<int *>(void)"},
    {"??$f@$$CRH@@YAXXZ", "void __cdecl f<int const>(void)"},
    {"??_R0?RH@8", "int const `RTTI Type Descriptor'"},
    // the qualifiers of "$$C" before an array's element are shown after it
    {"?f@@YAXPAY01$$CBQAH@Z", "void __cdecl f(int *const const (*)[2])"},
    {"?f@@YAXY01$$CZPAH@Z", "void __cdecl f(int *[2])"},
    {"?f@@YAXY01$$CRH@Z", ""},
    // no conventions in what a function pointer returns, but for pointers
    {"?f@@YAXP6A?AV?$a@$$A6AHXZ@@XZ@Z", "void __cdecl f(class a<int (void)> (__cdecl *)(void))"},
    {"?x@@3P6A?AV?$a@$1?f@@YAXXZ@@XZA", "class a<&void f(void)> (__cdecl *x)(void)"},
    {"?x@@3P6A?AV?$a@P6AXXZ@@XZA", "class a<void (__cdecl *)(void)> (__cdecl *x)(void)"},
    {"?f@@YAX$$A6SXXZ@Z", "void __cdecl f(void __attribute__((__swiftcall__)) (void))"},
    {"?f@@YAXW@Z", ""},
    {"?f@@YAX$$A7@Z", ""},
};

// Calling conventions, function kinds and access, this qualifiers, return
// types, throw specifications.
constexpr McCase FunctionsCases[] = {
    {"?f@@YAXXZ", "void __cdecl f(void)"},
    {"?f@@YCXXZ", "void __pascal f(void)"},
    {"?f@@YEXXZ", "void __thiscall f(void)"},
    {"?f@@YGXXZ", "void __stdcall f(void)"},
    {"?f@@YIXXZ", "void __fastcall f(void)"},
    {"?f@@YKXXZ", "void f(void)"},
    {"?f@@YMXXZ", "void __clrcall f(void)"},
    {"?f@@YNXXZ", "void __clrcall f(void)"},
    {"?f@@YOXXZ", "void __eabi f(void)"},
    {"?f@@YQXXZ", "void __vectorcall f(void)"},
    {"?f@@YSXXZ", "void __attribute__((__swiftcall__)) f(void)"},
    {"?f@@YWXXZ", "void __attribute__((__swiftasynccall__)) f(void)"},
    // __regcall, for which llvm-undname shows no convention
    {"?f@@YwXXZ", "void __regcall f(void)", true},
    {"?f@@ZAXXZ", "void __cdecl f(void)"},
    {"?f@A@@AAEXXZ", "private: void __thiscall A::f(void)"},
    {"?f@A@@BAEXXZ", "private: void __thiscall A::f(void)"},
    {"?f@A@@CAXXZ", "private: static void __cdecl A::f(void)"},
    {"?f@A@@DAXXZ", "private: static void __cdecl A::f(void)"},
    {"?f@A@@EAEXXZ", "private: virtual void __thiscall A::f(void)"},
    {"?f@A@@FAEXXZ", "private: virtual void __thiscall A::f(void)"},
    {"?f@A@@IAEXXZ", "protected: void __thiscall A::f(void)"},
    {"?f@A@@KAXXZ", "protected: static void __cdecl A::f(void)"},
    {"?f@A@@MAEXXZ", "protected: virtual void __thiscall A::f(void)"},
    {"?f@A@@QAEXXZ", "public: void __thiscall A::f(void)"},
    {"?f@A@@SAXXZ", "public: static void __cdecl A::f(void)"},
    {"?f@A@@UAEXXZ", "public: virtual void __thiscall A::f(void)"},
    {"?Sides@Shape@@UBEHXZ", "public: virtual int __thiscall Shape::Sides(void) const"},
    {"?f@A@@QECAXXZ", "public: void __cdecl A::f(void) volatile"},
    {"?f@A@@QEDAXXZ", "public: void __cdecl A::f(void) const volatile"},
    {"?f@A@@QEIAAXXZ", "public: void __cdecl A::f(void) __restrict"},
    {"?f@A@@QEFAAXXZ", "public: void __cdecl A::f(void) __unaligned"},
    {"?f@A@@QGAEXXZ", "public: void __thiscall A::f(void) &"},
    {"?f@A@@QHAEXXZ", "public: void __thiscall A::f(void) &&"},
    {"?f@@YA?BHXZ", "int const __cdecl f(void)"},
    {"?f@@YA?B?<auto>@@XZ", "<auto> __cdecl f(void)"},
    {"?f@@YA?AU?$A@H@@XZ", "struct A<int> __cdecl f(void)"},
    {"?f@@YAP6AHH@ZXZ", "int (__cdecl * __cdecl f(void))(int)"},
    {"?f@@YAXXZ_E", "void __cdecl f(void)"},
    {"?f@@YAXX_E", "void __cdecl f(void) noexcept"},
    {"?x@@MEDIXX_E", "protected: virtual void __fastcall x(void) const volatile noexcept"},
    {"?f@@YXXXZ", "void f(void)"},
    // any other character is a convention with no name
    {"?f@@Y1XXZ", "void f(void)"},
    {"??_9A@@$BA@A!", "[thunk]: A::`vcall'{0, {flat}}"},
    {"??0A@@QA@@XZ", "public: A::A(void)"},
    // the qualifier letters of members, and __restrict before __unaligned
    {"?f@A@@QSAXXZ", "public: void __cdecl A::f(void) volatile"},
    {"?f@A@@QEIFGAAXXZ", "public: void __cdecl A::f(void) __restrict __unaligned &"},
    {"?f@A@@QEGBAXX_E", "public: void __cdecl A::f(void) const noexcept &"},
    // a letter that is no qualifier's, or no function's (then a public member's), is
    // passed over when a pointer follows
    {"?f@A@@UzEPAXI@Z", "public: virtual void * __thiscall A::f(unsigned int)"},
    {"?f@A@@@QEAAXH@Z", "public: void & __thiscall A::f(int)"},
    {"?f@A@@cEBAXXZ", ""},
    {"?f@@YAXX", ""},
    {"?f@A@@QXAEXXZ", ""},
    {"?f@@[AXXZ", ""},
};

// Storage classes and qualifiers of variables.
constexpr McCase VariablesCases[] = {
    {"?x@A@@0HA", "private: static int A::x"},
    {"?x@A@@1HA", "protected: static int A::x"},
    {"?x@A@@2HA", "public: static int A::x"},
    {"?x@A@@2HB", "public: static int const A::x"},
    {"?x@A@@2HC", "public: static int volatile A::x"},
    {"?x@A@@2HD", "public: static int const volatile A::x"},
    {"?x@@3HB", "int const x"},
    {"?x@@3QAHA", "int *const x"},
    {"?x@@3PBHA", "int const *x"},
    {"?x@@3PAHB", "int const *x"},
    {"?x@@3PEAHEA", "int *x"},
    {"?x@@3Y01HA", "int x[2]"},
    {"?x@@3P6AXXZA", "void (__cdecl *x)(void)"},
    {"?x@@3P8A@@EAAXXZEQ1@", "void (__cdecl A::*x)(void)"},
    {"?x@@3PQA@@HQ1@", "int A::*x"},
    // a member pointer's storage class qualifies the member, then the class is
    // named; another type's storage class names none
    {"?x@@3PEQA@@PEBHT1@", "int const *const volatile A::*x"},
    {"?x@@3PQA@@HAB@@", "int A::*x"},
    {"?x@@3P8A@@EAAXXZER1@", "void (__cdecl A::*x)(void) const"},
    {"?x@@3HS", "int volatile x"},
    {"?x@@3P6AXXZS1@", "void (__cdecl *x)(void) volatile"},
    // the storage class's __unaligned and __restrict, qualifiers of arrays
    {"?T@@0QBXFA", "private: static void const __unaligned *const T"},
    {"?U@@3PEBXIA", "void const *__restrict U"},
    {"?pair@a@@1RECY01_SEA", "protected: static char16_t volatile (*volatile a::pair)[2]"},
    {"?x@@3PECY01HA", "int volatile (*x)[2]"},
    {"?A1@@9", "extern \"C\" A1"},
    {"?bar@@0QECY0BF@FFA", "private: static short volatile __unaligned (*const bar)[21]"},
    {"?ns1@@0A6QXXZFA", "private: static void __unaligned (__vectorcall &ns1)(void)"},
    {"?x@@3HE", ""},
};

// Names from clang-cl builds for x86, x64 and ARM64 of code with virtual
// bases, lambdas, local statics, anonymous namespaces and the C++ library.
constexpr McCase RealCases[] = {
    {"?$S1@?1??bind@@YAHXZ@4UP@?1??1@YAHXZ@A",
     "struct `int __cdecl bind(void)'::`2'::P `int __cdecl bind(void)'::`2'::$S1"},
    {"?$TSS0@?1???R<lambda_0>@?0??lf@@YAXXZ@QBE?A?<auto>@@H@Z@4HA",
     "int `public: <auto> __thiscall `void __cdecl lf(void)'::`1'::<lambda_0>::operator()(int) "
     "const'::`2'::$TSS0"},
    {"??$?0$$QEAH$$Z$0A@$$Z$$V$$Z$S@?$pair@$$CBHV?$set@V?$basic_string@DU?$char_traits@D@std@@V?$"
     "allocator@D@2@@__cxx11@std@@U?$less@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@"
     "__cxx11@std@@@3@V?$allocator@V?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@__"
     "cxx11@std@@@3@@std@@@std@@AEAA@AEAV?$tuple@$$QEAH@1@AEAV?$tuple@$$V@1@U?$_Index_tuple@$0A@@1@"
     "U?$_Index_tuple@$S@1@@Z",
     "private: __cdecl std::pair<int const, class std::set<class std::__cxx11::basic_string<char, "
     "struct std::char_traits<char>, class std::allocator<char>>, struct std::less<class "
     "std::__cxx11::basic_string<char, struct std::char_traits<char>, class "
     "std::allocator<char>>>, class std::allocator<class std::__cxx11::basic_string<char, struct "
     "std::char_traits<char>, class std::allocator<char>>>>>::pair<int const, class std::set<class "
     "std::__cxx11::basic_string<char, struct std::char_traits<char>, class std::allocator<char>>, "
     "struct std::less<class std::__cxx11::basic_string<char, struct std::char_traits<char>, class "
     "std::allocator<char>>>, class std::allocator<class std::__cxx11::basic_string<char, struct "
     "std::char_traits<char>, class std::allocator<char>>>>><int &&, 0>(class std::tuple<int &&> "
     "&, class std::tuple<> &, struct std::_Index_tuple<0>, struct std::_Index_tuple<>)"},
    {"??0?$vector@V?$sub_match@V?$__normal_iterator@PEBDV?$basic_string@DU?$char_traits@D@std@@V?$"
     "allocator@D@2@@__cxx11@std@@@__gnu_cxx@@@__cxx11@std@@V?$allocator@V?$sub_match@V?$__normal_"
     "iterator@PEBDV?$basic_string@DU?$char_traits@D@std@@V?$allocator@D@2@@__cxx11@std@@@__gnu_"
     "cxx@@@__cxx11@std@@@3@@std@@QEAA@$$QEAV01@@Z",
     "public: __cdecl std::vector<class std::__cxx11::sub_match<class "
     "__gnu_cxx::__normal_iterator<char const *, class std::__cxx11::basic_string<char, struct "
     "std::char_traits<char>, class std::allocator<char>>>>, class std::allocator<class "
     "std::__cxx11::sub_match<class __gnu_cxx::__normal_iterator<char const *, class "
     "std::__cxx11::basic_string<char, struct std::char_traits<char>, class "
     "std::allocator<char>>>>>>::vector<class std::__cxx11::sub_match<class "
     "__gnu_cxx::__normal_iterator<char const *, class std::__cxx11::basic_string<char, struct "
     "std::char_traits<char>, class std::allocator<char>>>>, class std::allocator<class "
     "std::__cxx11::sub_match<class __gnu_cxx::__normal_iterator<char const *, class "
     "std::__cxx11::basic_string<char, struct std::char_traits<char>, class "
     "std::allocator<char>>>>>>(class std::vector<class std::__cxx11::sub_match<class "
     "__gnu_cxx::__normal_iterator<char const *, class std::__cxx11::basic_string<char, struct "
     "std::char_traits<char>, class std::allocator<char>>>>, class std::allocator<class "
     "std::__cxx11::sub_match<class __gnu_cxx::__normal_iterator<char const *, class "
     "std::__cxx11::basic_string<char, struct std::char_traits<char>, class "
     "std::allocator<char>>>>>> &&)"},
    {"??_7X@@6BW@@@", "const X::`vftable'{for `W'}"},
    {"??_EVB1@@$4PPPPPPPM@A@EAAPEAXI@Z", "[thunk]: public: virtual void * __cdecl VB1::`vector "
                                         "deleting dtor'`vtordisp{-4, 0}'(unsigned int)"},
    {"??_EVB2@@WBA@EAAPEAXI@Z", "[thunk]: public: virtual void * __cdecl VB2::`vector deleting "
                                "dtor'`adjustor{16}'(unsigned int)"},
    {"??_EVD@@$4PPPPPPPM@A@EAAPEAXI@Z", "[thunk]: public: virtual void * __cdecl VD::`vector "
                                        "deleting dtor'`vtordisp{-4, 0}'(unsigned int)"},
    {"??_R1A@?0A@EA@V@@8", "V::`RTTI Base Class Descriptor at (0, -1, 0, 64)'"},
    {"??_R4V@@6B@", "const V::`RTTI Complete Object Locator'"},
    {"??__Fld@?1??lf@@YAXXZ@YAXXZ",
     "void __cdecl `dynamic atexit destructor for '`void __cdecl lf(void)'::`2'::ld''(void)"},
    {"?_M_check_len@?$vector@DV?$allocator@D@std@@@std@@IEBA_K_KPEBD@Z",
     "protected: unsigned __int64 __cdecl std::vector<char, class "
     "std::allocator<char>>::_M_check_len(unsigned __int64, char const *) const"},
    {"?c@?$DPH3@$F7A@@@2HA", "public: static int DPH3<{8, 0}>::c"},
    {"?c@?$MPH@$I??_9VB2@@$B7AAA@7@@2HA",
     "public: static int MPH<{[thunk]: __cdecl VB2::`vcall'{8, {flat}}, 0, 8}>::c"},
    {"?g@?A0x2FC711BB@@YAXPAUS@?A0x2FC711BB@@0UT@?A0x2FC711BB@@1@Z",
     "void __cdecl `anonymous namespace'::g(struct `anonymous namespace'::S *, struct `anonymous "
     "namespace'::S *, struct `anonymous namespace'::T, struct `anonymous namespace'::T)"},
    {"?g@?A0x2FC711BB@@YAXPEAUS@?A0x2FC711BB@@0UT@?A0x2FC711BB@@1@Z",
     "void __cdecl `anonymous namespace'::g(struct `anonymous namespace'::S *, struct `anonymous "
     "namespace'::S *, struct `anonymous namespace'::T, struct `anonymous namespace'::T)"},
};

// Holds the expected results as constant tables and binds each to a family name that the tests use
// for reporting. A row is a mangled name, the decoder's text and, where llvm-undname does not give
// that text, a final true. For example, "?x@?1@3HA" is marked: the decoder must print "int `2'::x"
// and the tool must print something else. An unmarked row with an empty text says that both refuse
// the name. A table takes part in the tests only once it is listed here, under a name that is
// unique and made of letters, digits or underscores.
constexpr McFamily Families[] = {
    {"Names", NamesCases},         {"Templates", TemplatesCases}, {"Operators", OperatorsCases},
    {"Special", SpecialCases},     {"Types", TypesCases},         {"Functions", FunctionsCases},
    {"Variables", VariablesCases}, {"Real", RealCases},
};

} // namespace

// This is the only way to the tables from other source files, as everything else here is in the
// unnamed namespace. The caller gets a view and owns nothing; the array behind it lasts for the
// whole program, so the view and the spans and texts reached through it can be kept without
// copying. The data is constant-initialized, so it is ready even for code that runs during the
// start-up of another source file.
std::span<const McFamily> CaseFamilies() {
    // The array converts to a span that takes its length from the array's type, so adding a family
    // needs no count to be updated.
    return Families;
}
