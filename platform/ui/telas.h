// Screens opened by name: TTela, the toolkit-free face of a screen (its name, tag, place,
// caption, the named values callers set before showing it and read afterwards), and
// TRegistroTelas, the registry of screen classes by name (case-insensitive) with the list of
// open screens, which it owns. One registry per process (Telas()), filled at start-up by each
// module's registration function; tests install their own with SetTelas. Main thread only.
// Where the original had a class registry of its component library, this is a map from the
// upper-cased class name to a factory.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace ui {

class TRegistroTelas;

class TTela {
public:
  TTela() = default;
  virtual ~TTela() = default;
  TTela(const TTela&) = delete;
  TTela& operator=(const TTela&) = delete;

  // The class name it was registered under ("TForm_Condicao"); "" for a screen made by hand.
  const std::string& ClassName() const { return className_; }
  // The component name: the screen name it was opened by.
  std::string Name;
  std::string Caption;
  // In: 0/1 ordinary use, 2 lookup, other values as the screen reads them; a screen made
  // with -1 is never an MDI child nor offset. Out, after a modal show: above 0 the chosen or
  // saved code, 0 or less nothing chosen.
  int Tag = 0;
  int Left = 0, Top = 0;
  bool MdiChild() const { return mdiChild_; }
  bool Visible() const { return visible_; }

  // Named values of the screen's public fields ("tabela", "_cliente", "query1codigo"...),
  // matched without case. Numbers are written with "." as the decimal point, dates as
  // "yyyy-mm-dd"; a field never set reads "" (0 as a number).
  void SetCampo(const std::string& nome, const std::string& valor);
  void SetCampo(const std::string& nome, int valor);
  void SetCampoFloat(const std::string& nome, double valor);
  std::string Campo(const std::string& nome) const;
  int CampoInteiro(const std::string& nome) const;
  double CampoFloat(const std::string& nome) const;
  // Objects the caller lends the screen for the call (a dataset to bind to), by name; not
  // owned. nullptr when never set.
  void SetObjeto(const std::string& nome, void* objeto);
  void* Objeto(const std::string& nome) const;

  // Shows the screen without waiting and brings it to the front.
  virtual void Show();
  // Runs the screen until it closes; returns its modal result (ui::mrOk...). The default
  // runs OnShowModal when set (tests' fakes), else does nothing: a screen without a window.
  virtual int ShowModal();
  // Made an MDI child: shown at once, not modally. The desktop has no MDI frame, so the
  // default shows the screen as an ordinary window.
  virtual void MakeMdiChild();
  // Hidden; stays open (and found by name) until released.
  virtual void Close();
  // Freed by its registry at the next purge (never while it runs).
  void Release() { released_ = true; }
  bool Released() const { return released_; }

  std::function<int(TTela&)> OnShowModal;
  std::function<void(TTela&)> OnShow;

protected:
  void SetVisible(bool v) { visible_ = v; }

private:
  friend class TRegistroTelas;
  std::string className_;
  std::map<std::string, std::string> campos_;  // upper-cased name -> value
  std::map<std::string, void*> objetos_;
  bool mdiChild_ = false;
  bool visible_ = false;
  bool released_ = false;
};

class TRegistroTelas {
public:
  using TFabrica = std::function<std::unique_ptr<TTela>()>;

  TRegistroTelas() = default;
  ~TRegistroTelas();
  TRegistroTelas(const TRegistroTelas&) = delete;
  TRegistroTelas& operator=(const TRegistroTelas&) = delete;

  // Registers `className` ("TForm_Condicao"). The same class (`tipo`) again is a no-op; a
  // different class under a name already taken (without regard to case) raises
  // rtl::Exception "A class named <name> already exists".
  void Registra(const std::string& className, std::type_index tipo, TFabrica fabrica);
  template <class T>
  void Registra(const std::string& className) {
    Registra(className, typeid(T), [] { return std::unique_ptr<TTela>(new T()); });
  }
  bool Registrada(const std::string& className) const;
  // The class names in registration order.
  std::vector<std::string> Classes() const;

  // A new screen of the class (case ignored), owned by the registry and listed as open,
  // with `owner` (may be null) as its owner: freed with it. nullptr when not registered.
  TTela* Cria(const std::string& className, TTela* owner = nullptr);
  // Takes a screen made by hand into the list of open screens.
  TTela* Adota(std::unique_ptr<TTela> tela, TTela* owner = nullptr);
  // The first open screen whose Name equals `nome` without regard to case; nullptr when none.
  TTela* Aberta(const std::string& nome) const;
  // The open screens in the order they were created.
  std::vector<TTela*> Abertas() const;
  // Frees the screen (and the screens it owns) now.
  void Libera(TTela* tela);
  // Frees every released screen.
  void Purga();
  // Frees every open screen (a program's end, before its toolkit goes).
  void LiberaTodas();

private:
  struct TClasse {
    std::string Nome;
    std::type_index Tipo;
    TFabrica Fabrica;
  };
  struct TAberta {
    std::unique_ptr<TTela> Tela;
    TTela* Owner = nullptr;
  };
  std::vector<TClasse> classes_;
  std::map<std::string, size_t> porNome_;  // upper-cased name -> classes_ index
  std::vector<TAberta> abertas_;
};

// The process's registry: the one given to SetTelas, else a process-wide one.
TRegistroTelas& Telas();
// For tests: the caller keeps `registro` alive until SetTelas(nullptr).
void SetTelas(TRegistroTelas* registro);

}  // namespace ui
