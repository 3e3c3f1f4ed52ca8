// What the NFS-e writer and reader bases, the INI writer and the layouts share and nobody
// else needs: the service table, the value rules of the INI form and a few text helpers.
// Not for use outside fiscal/nfse.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "fiscal/nfse/model/nfsex_ibscbs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/string_list.h"

namespace rtl {
class TMemIniFile;
}

// Registers the NFS-e component's built-in texts (the service table) with rtl::Resources; the
// build generates it (fiscal/nfse/CMakeLists.txt). Idempotent.
void RegistrarRecursosNFSe();

namespace nfse {

struct TConfigGeral;
struct TNFSe;

// The table of service-item descriptions: an INI text whose sections are the digits of a
// code and hold "Descricao". The built-in "TabServicos" resource is parsed once per process
// and shared read-only; a file named by the provider's IniTabServicos replaces it, and lines
// set by the owner replace both.
class TTabServicos {
public:
  TTabServicos();
  ~TTabServicos();

  bool Carregado() const { return carregado_; }
  // With `somenteUmaVez` and a table already loaded, nothing.
  void Carregar(const TConfigGeral& config, bool somenteUmaVez);
  // The description of the code's digits; through "TabServicos.txt" when the provider's
  // TabServicosExt is set. "" for an unknown code or a table not loaded.
  std::string Descricao(const std::string& codigo, const TConfigGeral& config) const;

  const rtl::TStringList& Linhas() const;
  void SetLinhas(const rtl::TStringList& linhas);

private:
  mutable rtl::TStringList linhas_;
  mutable bool linhasProntas_ = false;
  std::shared_ptr<const rtl::TMemIniFile> ini_;
  bool carregado_ = false;
};

namespace ini {

// The INI form's tolerant number: blanks trimmed, "." and "," both decimal marks and, when
// several remain, only the last kept (1.234,56 is 1234.56); exponents accepted. `def` for an
// empty or unreadable text.
double Numero(const std::string& texto, double def = 0);
// The tolerant date: trailing "Z" or UTC offset dropped, "/", "-" or "." between day, month
// and year (in the short date order), an optional time; ISO 8601 also read. 0 for "0", an
// empty or an unreadable text.
rtl::TDateTime Data(const std::string& texto);
// The value's "\xHH" escapes decoded as Windows-1252 characters (other "\x" kept).
std::string DecodificarEscapes(const std::string& texto);
// An INI text is content (rather than a file name) when it holds "[", "]" and "=".
bool EhConteudo(const std::string& texto);

// The lodging list of the INI form into the note's Quartos: sections "Quartos001",
// "Quartos002", ... up to the first whose CodigoInternoQuarto is empty or "FIM".
void LerQuartos(const rtl::TMemIniFile& ini, TNFSe& n);

// The keys of one section read with the INI form's value rules.
class TSecao {
public:
  TSecao(const rtl::TMemIniFile& ini, std::string nome) : ini_(ini), nome_(std::move(nome)) {}
  const std::string& Nome() const { return nome_; }
  // At least one key.
  bool Existe() const;
  std::string S(const char* chave, const std::string& def = "") const;
  int I(const char* chave, int def = 0) const;
  double N(const char* chave, double def = 0) const { return Numero(S(chave), def); }
  // A flag: any non-zero integer is true.
  bool F(const char* chave, bool def) const;
  // The tolerant date; 0 when absent.
  rtl::TDateTime D(const char* chave) const { return Data(S(chave)); }
  // The tolerant date, the field left as it was when the key is absent or empty.
  void DSeTiver(const char* chave, rtl::TDateTime& campo) const;
  // The process's short date (and long time) only; `def` when absent or unreadable.
  rtl::TDateTime DataEstrita(const char* chave, rtl::TDateTime def) const;
  rtl::TDateTime DataHoraEstrita(const char* chave, rtl::TDateTime def) const;

private:
  const rtl::TMemIniFile& ini_;
  std::string nome_;
};

}  // namespace ini

// The IBS/CBS sections of the INI form, walked once for the two writers that produce them:
// the writer base's plain sections and the INI writer's documented ones. The walk names each
// section, says whether its content is there, and writes its keys in order; the sink decides
// what a section frame looks like.
namespace ibscbsini {

class TEscrita {
public:
  virtual ~TEscrita() = default;
  // Opens the section; `comentario` is its optional-section suffix (or null) and `temDados`
  // its skip test. Keys follow only when it answers true.
  virtual bool Abrir(const std::string& secao, const char* comentario, bool temDados) = 0;
  virtual void Fechar() = 0;
  // Before a numbered list: its base name, digits and announced maximum.
  virtual void Indice(const std::string& base, int digitos, int maximo) = 0;
  // Whether the full forms are written (twelve IBSCBSDPS keys, the INI writer's key order).
  virtual bool Completo() const = 0;
  virtual void Texto(const std::string& chave, const std::string& valor) = 0;
  virtual void Inteiro(const std::string& chave, int64_t valor) = 0;
  virtual void Numero(const std::string& chave, double valor) = 0;
  virtual void Data(const std::string& chave, rtl::TDateTime valor) = 0;
};

// IBSCBSDPS, gRefNFSe + 2 digits, Destinatario, Imovel.
void GravarDPS(TEscrita& w, const TIBSCBSDPS& g);
// Documentos + 4 digits, gIBSCBS, gTribRegular, gDif.
void GravarValores(TEscrita& w, const Tvalorestrib& v);
// IBSCBSNFSE, IBSCBSValoresNFSE, TotCIBS and its four sub-sections.
void GravarNFSe(TEscrita& w, const TIBSCBSNfse& g);

}  // namespace ibscbsini

// Every "from" replaced by "to" (nothing when `from` is empty).
std::string Trocar(const std::string& texto, const std::string& de, const std::string& para);
// The class name of an object without its namespace ("TNFSeWClass").
std::string NomeDaClasse(const std::type_info& tipo);

}  // namespace nfse
