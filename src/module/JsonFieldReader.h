#pragma once
// Reading a configuration file's JSON object field by field: each field of
// the type and range it must have, the first problem remembered with its
// place in the file.

#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>
#include <string>

#include "module/ConfigFileProblem.h"

namespace tarvo {

class JsonFieldReader {
  public:
    JsonFieldReader(const QJsonObject& object, const FileProblem& place)
        : object_(object), place_(place) {}

    bool Ok() const { return problem_.kind == FileProblemKind::None; }
    const FileProblem& Problem() const { return problem_; }
    // Records a problem of `kind` at this reader's place unless one was
    // recorded; `fill` sets the values it concerns.
    template <typename Fill>
    void Fail(FileProblemKind kind, Fill fill) {
        if (!Ok()) return;
        problem_ = place_;
        problem_.kind = kind;
        fill(problem_);
    }
    void Fail(FileProblemKind kind) {
        Fail(kind, [](FileProblem&) {});
    }
    // A problem another reader found (a nested object's).
    void Adopt(const FileProblem& problem) {
        if (Ok()) problem_ = problem;
    }

    // Each gives the field, or an empty value after recording why not.
    std::string String(const char* key);
    double Number(const char* key);
    int64_t Whole(const char* key, int64_t low, int64_t high);  // within low..high
    bool Bool(const char* key);
    QJsonObject Object(const char* key);
    QJsonArray Array(const char* key);

  private:
    void Missing(const char* key, const QJsonValue& value, FieldType type);

    QJsonObject object_;
    FileProblem place_;
    FileProblem problem_;
};

// The place of a problem in `section`; of parameter `index` (from 0) with
// `address` (0 before it is read).
FileProblem ProblemPlace(FileSection section);
FileProblem ParamProblemPlace(int index, int32_t address);

}  // namespace tarvo
