/*
 * Gives tests a kind whose elements leave traces: registering it makes the factory build elements
 * that keep their class name, count calls of Close, and raise a counter owned by the test when
 * they die. That counter lies outside the element so that it can still be read afterwards.
 */
#pragma once
// Element kinds for tests: they record their class name, count destructions and calls of Close.
#include <memory>
#include <string>

#include "player/model/core/element.h"
#include "player/model/core/element_factory.h"

namespace kav::model::testing {

class RecordingElement : public TElement {
  public:
    RecordingElement(std::string className, int* destroyed)
        : className_(std::move(className)), destroyed_(destroyed) {}
    ~RecordingElement() override {
        if (destroyed_) ++*destroyed_;
    }
    void Close() override {
        ++closeCalls;
        TElement::Close();
    }
    const std::string& className() const { return className_; }
    int closeCalls = 0;

  private:
    std::string className_;
    int* destroyed_;
};

inline void RegisterRecordingKind(ElementFactory& factory, const std::string& typeString,
                                  const std::string& className, int* destroyed = nullptr,
                                  ElementKindTraits traits = {}) {
    // The creator keeps the raw pointer, so the counter must outlive the elements made; a null
    // pointer turns counting off.
    factory.Register(typeString, std::move(traits), ElementFactory::PlainCreator([className, destroyed] {
                         return std::make_unique<RecordingElement>(className, destroyed);
                     }));
}

}  // namespace kav::model::testing
