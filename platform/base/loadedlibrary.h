#pragma once

// A system library opened by its soname when the program first needs it, instead of at
// every start: libraries that few runs use, and that bring many of their own, cost each
// start the time to map and relocate them all. The caller keeps one instance for the
// program's life; the library stays loaded.
class LoadedLibrary {
public:
    explicit LoadedLibrary(const char *soname);
    LoadedLibrary(const LoadedLibrary &) = delete;
    LoadedLibrary &operator=(const LoadedLibrary &) = delete;

    // False when the library is not installed or could not be loaded.
    bool isLoaded() const { return m_handle != nullptr; }

    // Sets 'function' to the library's function 'name'; false (and 'function' null) when
    // the library is not loaded or lacks it. The declared type comes from the library's
    // own header: decltype(&name).
    template<typename Function>
    bool resolve(const char *name, Function &function) const
    {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void *symbol(const char *name) const;

    void *m_handle;
};
