// FieldPath: the dotted name of the field a visitor is at, for messages:
// "teams[1].teamName". Records add ".name", list elements "[i]".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace sim {

class FieldPath {
 public:
  // The full name of field `name` inside the current record; an empty name is
  // the element a list is visiting, that is the current path itself.
  std::string Of(std::string_view name) const {
    if (name.empty()) return current_;
    if (current_.empty()) return std::string(name);
    std::string full = current_;
    full += '.';
    full += name;
    return full;
  }

  // Enters a record or a list element for the lifetime of the returned guard.
  class Scope {
   public:
    Scope(FieldPath& path, std::string inner) : path_(path), saved_(std::move(path.current_)) {
      path_.current_ = std::move(inner);
    }
    ~Scope() { path_.current_ = std::move(saved_); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    FieldPath& path_;
    std::string saved_;
  };

  Scope Record(std::string_view name) { return Scope(*this, Of(name)); }
  Scope Element(std::string_view listName, size_t index) {
    return Scope(*this, Of(listName) + "[" + std::to_string(index) + "]");
  }

 private:
  std::string current_;
};

}  // namespace sim
