#pragma once

namespace pwtest {
struct ModelWriteAccess;
}
namespace pwtool {
struct ModelWriteAccess;
}

// Write access to a document's model (mw_Document::writableModel). Only the document makes one: any
// other change of an installed model goes through one of the document's undoable steps. Tests take
// one to format a document's model as a save does; the template maker one to build models from sites.
class mw_ModelWriteKey
{
    friend class mw_Document;
    friend struct pwtest::ModelWriteAccess;
    friend struct pwtool::ModelWriteAccess;

public:
    mw_ModelWriteKey(const mw_ModelWriteKey&) = default;

private:
    mw_ModelWriteKey() = default;
};
