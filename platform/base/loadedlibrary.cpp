/*
 * Opens the library with dlopen at construction and looks functions up with dlsym.
 */
#include "loadedlibrary.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char *soname) : m_handle(dlopen(soname, RTLD_NOW | RTLD_LOCAL))
{}

void *LoadedLibrary::symbol(const char *name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}
