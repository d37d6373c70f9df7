#pragma once

// Only the tests and the template maker build with PW_MODEL_WRITE_ACCESS: the program's own build
// refuses a source that defines it (see src/CMakeLists.txt).
#ifdef PW_MODEL_WRITE_ACCESS
namespace pwtest {
struct ModelWriteAccess;
}
namespace pwtool {
struct ModelWriteAccess;
}
#endif

// Write access to a document's model (mw_Document::writableModel). Only the document makes one: any
// other change of an installed model goes through one of the document's undoable steps. Tests take
// one to format a document's model as a save does; the template maker one to build models from sites.
class mw_ModelWriteKey
{
    friend class mw_Document;
#ifdef PW_MODEL_WRITE_ACCESS
    friend struct pwtest::ModelWriteAccess;
    friend struct pwtool::ModelWriteAccess;
#endif

public:
    mw_ModelWriteKey(const mw_ModelWriteKey&) = default;

private:
    mw_ModelWriteKey() = default;
};
