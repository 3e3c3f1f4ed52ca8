#include "fiscal/core/xml_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace dfe {
namespace {

// A document whose root holds `n` wrapped children named c0, c1...: every child is reached
// through Childrens, so each has a wrapper block of its own.
std::unique_ptr<TRUViXmlDocument> Documento(int n) {
  auto d = std::make_unique<TRUViXmlDocument>("r");
  for (int i = 0; i < n; ++i) d->Root()->AddChild("c" + std::to_string(i))->SetContent("v");
  return d;
}

// Wrapper blocks kept by one thread and reused by the next wrappers, on the same thread and
// on others: more wrappers than a thread keeps, a document freed on another thread than the
// one that made it, a thread that ends holding blocks, and documents made after all that
// read back whole.
TEST(XmlNoBlocos, WrappersFeitosEDesfeitosEntreThreads) {
  Documento(6000).reset();
  auto daPrincipal = Documento(500);
  std::thread([&daPrincipal] {
    daPrincipal.reset();  // its blocks join this thread's list, given back when it ends
    auto daThread = Documento(300);
    EXPECT_EQ(daThread->Root()->Childrens().Count(), 300);
  }).join();
  std::unique_ptr<TRUViXmlDocument> deOutra;
  std::thread([&deOutra] { deOutra = Documento(400); }).join();
  deOutra.reset();
  const auto depois = Documento(1000);
  ASSERT_EQ(depois->Root()->Childrens().Count(), 1000);
  for (int i = 0; i < 1000; i += 97) {
    const TRUViXmlNode* filho = depois->Root()->Childrens().Items(i);
    EXPECT_EQ(filho->Name(), "c" + std::to_string(i));
    EXPECT_EQ(filho->Content(), "v");
  }
}

}  // namespace
}  // namespace dfe
