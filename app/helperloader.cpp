/*
 * Loads the helper library and asks its exported factory for the object, reporting failure through
 * a null result and an optional text.
 */
#include "helperloader.h"

#include "platform/progfolder.h"

#include <QDir>
#include <QLibrary>

namespace vx {

IBits* createHelperObject(QString* error, const QString& folder) {
    const QString dir = folder.isEmpty() ? folder::libraries() : folder;
    // The library stays loaded for the program's life.
    auto* lib = new QLibrary(QDir(dir).filePath(QStringLiteral("VX_DLL")));
    // The name has no suffix because QLibrary tries the platform's own.
    if (!lib->load()) {
        if (error) *error = lib->errorString();
        delete lib;
        return nullptr;
    }
    auto create = reinterpret_cast<vx_create_object_fn>(lib->resolve("vx_create_object"));
    if (!create) {
        if (error) *error = lib->errorString();
        return nullptr;
    }
    IBits* obj = create("VX_DLL.Bits");
    // The library loaded properly here, so the text is written by hand.
    if (!obj && error) *error = QStringLiteral("VX_DLL.Bits cannot be created");
    return obj;
}

} // namespace vx
