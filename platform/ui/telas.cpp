#include "platform/ui/telas.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace ui {

void TTela::SetCampo(const std::string& nome, const std::string& valor) {
  campos_[rtl::UpperCase(nome)] = valor;
}

void TTela::SetCampo(const std::string& nome, int valor) { SetCampo(nome, rtl::IntToStr(valor)); }

void TTela::SetCampoFloat(const std::string& nome, double valor) {
  SetCampo(nome, rtl::FloatToStr(valor, rtl::TFormatSettings::Invariant()));
}

std::string TTela::Campo(const std::string& nome) const {
  auto it = campos_.find(rtl::UpperCase(nome));
  return it == campos_.end() ? std::string() : it->second;
}

int TTela::CampoInteiro(const std::string& nome) const {
  const std::string v = rtl::Trim(Campo(nome));
  int i = 0;
  if (rtl::TryStrToInt(v, i)) return i;
  double d = 0;
  return rtl::TryStrToFloat(v, d, rtl::TFormatSettings::Invariant()) ? static_cast<int>(d) : 0;
}

double TTela::CampoFloat(const std::string& nome) const {
  double d = 0;
  return rtl::TryStrToFloat(rtl::Trim(Campo(nome)), d, rtl::TFormatSettings::Invariant()) ? d : 0;
}

void TTela::SetObjeto(const std::string& nome, void* objeto) {
  objetos_[rtl::UpperCase(nome)] = objeto;
}

void* TTela::Objeto(const std::string& nome) const {
  auto it = objetos_.find(rtl::UpperCase(nome));
  return it == objetos_.end() ? nullptr : it->second;
}

void TTela::Show() {
  visible_ = true;
  if (OnShow) OnShow(*this);
}

int TTela::ShowModal() {
  visible_ = true;
  const int r = OnShowModal ? OnShowModal(*this) : 0;
  visible_ = false;
  return r;
}

void TTela::MakeMdiChild() {
  mdiChild_ = true;
  Show();
}

void TTela::Close() { visible_ = false; }

TRegistroTelas::~TRegistroTelas() { LiberaTodas(); }

void TRegistroTelas::LiberaTodas() {
  // Screens owned by others go with their owners; the rest in reverse order.
  while (!abertas_.empty()) Libera(abertas_.back().Tela.get());
}

void TRegistroTelas::Registra(const std::string& className, std::type_index tipo,
                              TFabrica fabrica) {
  const std::string chave = rtl::UpperCase(className);
  auto it = porNome_.find(chave);
  if (it != porNome_.end()) {
    if (classes_[it->second].Tipo == tipo) return;
    throw rtl::Exception("A class named " + className + " already exists");
  }
  porNome_[chave] = classes_.size();
  classes_.push_back(TClasse{className, tipo, std::move(fabrica)});
}

bool TRegistroTelas::Registrada(const std::string& className) const {
  return porNome_.count(rtl::UpperCase(className)) != 0;
}

std::vector<std::string> TRegistroTelas::Classes() const {
  std::vector<std::string> r;
  for (const TClasse& c : classes_) r.push_back(c.Nome);
  return r;
}

TTela* TRegistroTelas::Cria(const std::string& className, TTela* owner) {
  auto it = porNome_.find(rtl::UpperCase(className));
  if (it == porNome_.end()) return nullptr;
  const TClasse& c = classes_[it->second];
  std::unique_ptr<TTela> t = c.Fabrica();
  if (!t) throw rtl::Exception("A fábrica da tela " + c.Nome + " não criou a tela");
  t->className_ = c.Nome;
  return Adota(std::move(t), owner);
}

TTela* TRegistroTelas::Adota(std::unique_ptr<TTela> tela, TTela* owner) {
  TTela* p = tela.get();
  abertas_.push_back(TAberta{std::move(tela), owner});
  return p;
}

TTela* TRegistroTelas::Aberta(const std::string& nome) const {
  const std::string chave = rtl::UpperCase(nome);
  for (const TAberta& a : abertas_)
    if (!a.Tela->released_ && rtl::UpperCase(a.Tela->Name) == chave) return a.Tela.get();
  return nullptr;
}

std::vector<TTela*> TRegistroTelas::Abertas() const {
  std::vector<TTela*> r;
  for (const TAberta& a : abertas_)
    if (!a.Tela->released_) r.push_back(a.Tela.get());
  return r;
}

void TRegistroTelas::Libera(TTela* tela) {
  if (!tela) return;
  // The screens it owns go first.
  for (;;) {
    auto filho = std::find_if(abertas_.begin(), abertas_.end(),
                              [&](const TAberta& a) { return a.Owner == tela; });
    if (filho == abertas_.end()) break;
    Libera(filho->Tela.get());
  }
  auto it = std::find_if(abertas_.begin(), abertas_.end(),
                         [&](const TAberta& a) { return a.Tela.get() == tela; });
  if (it == abertas_.end()) return;
  std::unique_ptr<TTela> fora = std::move(it->Tela);
  abertas_.erase(it);
}

void TRegistroTelas::Purga() {
  for (;;) {
    auto it = std::find_if(abertas_.begin(), abertas_.end(),
                           [](const TAberta& a) { return a.Tela->released_; });
    if (it == abertas_.end()) return;
    Libera(it->Tela.get());
  }
}

namespace {
TRegistroTelas* g_registro = nullptr;
}

TRegistroTelas& Telas() {
  static TRegistroTelas processo;
  return g_registro ? *g_registro : processo;
}

void SetTelas(TRegistroTelas* registro) { g_registro = registro; }

}  // namespace ui
