// The texts a table's checks and relations refuse a record with, as the
// user reads them: a value out of its list or range, a value not found in
// the file it must be found in, a record still referenced, a duplicate key.
#pragma once

#include <string>

namespace vlk::test {

inline std::string inList(const std::string& field, const std::string& text)
{
    return "The value of " + field + " must be in the list : " + text + ".";
}
inline std::string inRange(const std::string& field, const std::string& text)
{
    return "The value of " + field + " must be in range " + text + ".";
}
inline std::string notFound(const std::string& field, const std::string& file)
{
    return "The value of " + field + " must be found in the " + file + " file.";
}
inline std::string referenced(const std::string& file)
{
    return "This record is referenced from the file " + file +
           ". This record cannot be deleted while these references exist.";
}
inline std::string duplicate(const std::string& key)
{
    return "Adding this record creates a duplicate entry for the key: " + key;
}

}  // namespace vlk::test
