// TGrupoOpcional<T>: a group that most notes leave out, held by pointer so that an absent one
// costs eight bytes instead of its whole size. Non-const access (->, *, Editar) creates the
// group, empty, the first time; const access reads the group or, while it is absent, one
// shared empty group, and never creates it. So a reader creates what it meets, and writers,
// printers and checks that hold the note by const reference leave absent groups absent.
// Copying copies the group deeply (absent stays absent); Limpar drops it. The shared empty
// group is never written to. Not thread-safe, like the model it sits in.
#pragma once

#include <memory>

namespace nfe {

template <class T>
class TGrupoOpcional {
public:
  TGrupoOpcional() noexcept = default;
  TGrupoOpcional(const TGrupoOpcional& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  TGrupoOpcional(TGrupoOpcional&&) noexcept = default;
  TGrupoOpcional& operator=(const TGrupoOpcional& o) {
    if (!o.p_)
      p_.reset();
    else if (p_)
      *p_ = *o.p_;
    else
      p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  TGrupoOpcional& operator=(TGrupoOpcional&&) noexcept = default;
  ~TGrupoOpcional() = default;

  // The group, created empty when absent.
  T& Editar() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  T* operator->() { return &Editar(); }
  T& operator*() { return Editar(); }

  // The group, or the shared empty one when absent.
  const T& Ler() const { return p_ ? *p_ : Vazio(); }
  const T* operator->() const { return &Ler(); }
  const T& operator*() const { return Ler(); }
  // Lets a group be bound to a const reference or passed where one is expected.
  operator const T&() const { return Ler(); }  // NOLINT(google-explicit-constructor)

  bool Presente() const noexcept { return p_ != nullptr; }
  void Limpar() noexcept { p_.reset(); }

private:
  static const T& Vazio() {
    static const T vazio{};
    return vazio;
  }

  std::unique_ptr<T> p_;
};

}  // namespace nfe
