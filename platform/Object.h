// Root object with run-time class records: every class of the program derives
// from CObject and registers a record under its own name, so that code can
// tell an object's kind (the DEF writer tells OMF readers from COFF readers).
#pragma once

class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;

    // True when this class is `base` or derives from it.
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

// Declares and defines a class's run-time class record.
#define DECLARE_RUNTIME_CLASS(name)                                                                \
public:                                                                                            \
    static const CRuntimeClass class##name;                                                        \
    const CRuntimeClass* GetRuntimeClass() const override {                                        \
        return &class##name;                                                                       \
    }

#define IMPLEMENT_RUNTIME_CLASS(name, base)                                                        \
    const CRuntimeClass name::class##name = {#name, &base::class##base}

#define RUNTIME_CLASS(name) (&name::class##name)
