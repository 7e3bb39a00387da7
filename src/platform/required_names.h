// Names the code looks up at run time (a sound it plays, an animation state or parameter it sets,
// an object it finds by path), declared next to the code that uses them and checked when the data
// loads, so renaming one in data fails the load with its file and path instead of going quiet:
//
//   RW_REQUIRED_NAMES(heroParameters, "animation parameter", "hero", "Player", {"Moving", "OnAir"});
//
// The kind says what sort of name it is, the owner where it must be (a controller, a template, a
// scene), the user who needs it (for the message). Each data kind says where its names live
// (AddNameKind); an owner the data does not have is not checked (a test's small data set; a
// missing controller or template is reported where it is named).
#pragma once

#include <string>
#include <vector>

namespace rw {

class DataErrors;
class DataSet;

struct RequiredNames {
    std::string kind;   // "animation state"
    std::string owner;  // "hero"
    std::string user;   // "Player"
    std::vector<std::string> names;
};
void RequireNames(RequiredNames required);
const std::vector<RequiredNames>& AllRequiredNames();

// Where an owner's names are written: the names, and the file and JSON path that hold them.
struct NameSource {
    std::vector<std::string> names;
    std::string file, path;
};
// Fills `out` with the owner's names; false when the data has no such owner.
using NameLookup = bool (*)(const DataSet& data, const std::string& owner, NameSource& out);
void AddNameKind(const std::string& kind, NameLookup lookup);

// One fault per required name the data lacks, at the place its owner keeps its names.
void CheckRequiredNames(const DataSet& data, DataErrors& errors);

struct RequiredNamesRegistrar {
    RequiredNamesRegistrar(const char* kind, const char* owner, const char* user,
                           std::vector<std::string> names) {
        RequireNames({kind, owner, user, std::move(names)});
    }
};
struct NameKindRegistrar {
    NameKindRegistrar(const char* kind, NameLookup lookup) { AddNameKind(kind, lookup); }
};

#define RW_REQUIRED_NAMES(Id, Kind, Owner, User, ...)                \
    static const ::rw::RequiredNamesRegistrar rwRequiredNames_##Id { \
        Kind, Owner, User, __VA_ARGS__                               \
    }
#define RW_NAME_KIND(Id, Kind, Lookup)                     \
    static const ::rw::NameKindRegistrar rwNameKind_##Id { \
        Kind, Lookup                                       \
    }

}  // namespace rw
