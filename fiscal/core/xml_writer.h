// The base of every DOM-based document writer (NF-e, CT-e, MDF-e, NFS-e, events). A concrete
// writer builds its document in GerarXml element by element; each leaf goes through the typed
// field operation EscreverCampo, which formats the value by its field kind, checks its size
// and whether it is required, and creates the element. A bad value never raises: each problem
// becomes one text in ListaDeAlertas, "TAG:<groups> ID:<layout id>/<tag>(<description>) -
// <message>." with the default pattern, where <groups> is the path of the groups the writer
// has open (AbrirNivel), and the caller decides whether it stops the emission.
// The same input always gives the same bytes. Elements come back unlinked (the caller appends
// them) and must not outlive the writer's Document. Not thread-safe: one writer, one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "fiscal/core/dfe_conversao.h"  // TRUViTipoCampo
#include "fiscal/core/xml_document.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/string_list.h"

namespace dfe {

struct TSignature;

// The value handed to a typed field, built implicitly from a text, an integer, a float (a
// TDateTime is one), an exact amount or a Boolean. The field kind decides how it is read:
// a text is read as a number in the Brazilian form ("1234,5") or, failing that, with a
// point ("1234.5"), and as a date "dd/mm/yyyy[ hh:nn:ss]" or ISO 8601; a Boolean counts as
// 1 or 0; a number as a date is its TDateTime. A value that does not convert writes the
// kind's zero ("0", "0.00", or no date).
class TValorCampo {
public:
  enum class TTipo { Texto, Inteiro, Real, Moeda, Logico };

  // A text given by reference is read where it stands (the value lives as long as the call
  // it is handed to); a temporary one is kept.
  TValorCampo() = default;
  TValorCampo(const char* v) : vista_(v ? v : "") {}
  TValorCampo(const std::string& v) : vista_(v) {}
  TValorCampo(std::string&& v) : texto_(std::move(v)), proprio_(true) {}
  TValorCampo(std::string_view v) : vista_(v) {}
  template <class I>
    requires std::is_integral_v<I> && (!std::is_same_v<I, bool>) && (!std::is_same_v<I, char>)
  TValorCampo(I v) : tipo_(TTipo::Inteiro), inteiro_(static_cast<int64_t>(v)) {}
  TValorCampo(double v) : tipo_(TTipo::Real), real_(v) {}
  TValorCampo(long double v) : tipo_(TTipo::Real), real_(v) {}
  TValorCampo(rtl::Currency v) : tipo_(TTipo::Moeda), moeda_(v) {}
  TValorCampo(bool v) : tipo_(TTipo::Logico), logico_(v) {}

  TTipo Tipo() const { return tipo_; }
  std::string_view Texto() const { return proprio_ ? std::string_view(texto_) : vista_; }
  int64_t Inteiro() const { return inteiro_; }
  long double Real() const { return real_; }
  rtl::Currency Moeda() const { return moeda_; }
  bool Logico() const { return logico_; }

  // The value as text, as the alerts quote it: numbers in the Brazilian form ("1234,5"),
  // Booleans "True" / "False".
  std::string ComoTexto() const;

private:
  TTipo tipo_ = TTipo::Texto;
  std::string texto_;
  std::string_view vista_;
  bool proprio_ = false;
  int64_t inteiro_ = 0;
  long double real_ = 0;
  rtl::Currency moeda_;
  bool logico_ = false;
};

// A text of a field that only an alert reads (its id, its description), handed as a C
// string or a view; a C string is measured only when read.
class TTextoDoCampo {
public:
  TTextoDoCampo(const char* texto) : c_(texto) {}
  TTextoDoCampo(std::string_view texto) : vista_(texto), medido_(true) {}
  TTextoDoCampo(const std::string& texto) : vista_(texto), medido_(true) {}
  std::string_view Vista() const {
    if (medido_) return vista_;
    return c_ != nullptr ? std::string_view(c_) : std::string_view();
  }

private:
  const char* c_ = nullptr;
  std::string_view vista_;
  bool medido_ = false;
};

// Options of the typed writers; each document writer may derive its own.
struct TRUViXmlWriterOptions {
  virtual ~TRUViXmlWriterOptions() = default;

  char DecimalChar = '.';         // decimal mark of the decimal kinds
  bool SomenteValidar = false;    // record the alerts, create no element
  bool RetirarEspacos = true;     // collapse double blanks in text content
  bool RetirarAcentos = true;     // remove accents from text content
  bool IdentarXML = false;        // for the derived writers; the base does not read it
  bool SuprimirDecimais = false;  // write integral decimal values without decimals
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string QuebraLinha = ";";  // what a line break in text content becomes
};

class TRUViXmlWriter {
public:
  virtual ~TRUViXmlWriter();
  TRUViXmlWriter(const TRUViXmlWriter&) = delete;
  TRUViXmlWriter& operator=(const TRUViXmlWriter&) = delete;

  // No root at first; saved without XML declaration, unindented, empty elements written as
  // a start and an end tag.
  TRUViXmlDocument& Document() { return *document_; }
  const TRUViXmlDocument& Document() const { return *document_; }
  rtl::TStringList& ListaDeAlertas() { return alertas_; }
  const rtl::TStringList& ListaDeAlertas() const { return alertas_; }
  TRUViXmlWriterOptions& Opcoes() { return *opcoes_; }
  const TRUViXmlWriterOptions& Opcoes() const { return *opcoes_; }
  // Prefix put with ":" before the names of the elements CriarElemento makes; "" by default.
  const std::string& PrefixoPadrao() const { return prefixoPadrao_; }
  void SetPrefixoPadrao(const std::string& prefixo) { prefixoPadrao_ = prefixo; }

  // Builds the document; true when it was built.
  virtual bool GerarXml() = 0;
  // The file name of the document built; "" here.
  virtual std::string ObterNomeArquivo() const { return {}; }

  // An unlinked element of Document named PrefixoPadrao + ":" + name (or name), with the
  // namespace declared when given.
  virtual std::unique_ptr<TRUViXmlNode> CriarElemento(std::string_view name,
                                                      const std::string& ns = "",
                                                      const std::string& prefix = "");

  // The typed field. ocorrencias: 0 optional, 1 required, negative skips the field (null,
  // no alert). Records at most one alert, a later rule replacing an earlier one: "Conteúdo
  // inválido" for a tcEsp text that is not all digits, "Nenhum valor informado", "Tamanho
  // menor que o mínimo permitido" (only when no alert is set yet), "Tamanho maior que o
  // máximo permitido"; all but "Nenhum valor informado" followed by " [<value>]" when the
  // value is not empty.
  // Decimal kinds allow one more character for the mark unless SuprimirDecimais. Returns
  // the element (empty for a required empty value; with Content cleaned by PrepararTextoXml
  // when parseTextoXml; with the attribute "name=value" of `atributo` when given), or null
  // for an optional empty value and with SomenteValidar. Document errors propagate.
  virtual std::unique_ptr<TRUViXmlNode> EscreverCampo(
      TRUViTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
      int ocorrencias, const TValorCampo& valor, std::string_view descricao = {},
      bool parseTextoXml = true, std::string_view atributo = {});

  // grupo.AppendLeaf(EscreverCampo(...)) for a field without attribute, with the element
  // made as the base CriarElemento makes it but no wrapper made for it: the field path of
  // the document writers. With SemCampoObrigatorioVazio, a required field with a minimum
  // size whose element would hold nothing appends nothing (its alert is still recorded).
  void AnexarCampo(TRUViXmlNode& grupo, TRUViTipoCampo tipo, TTextoDoCampo id,
                   std::string_view tag, int min, int max, int ocorrencias,
                   const TValorCampo& valor, TTextoDoCampo descricao = std::string_view(),
                   bool parseTextoXml = true);

  // Adds FormatoAlerta with %TAGNIVEL% (TagNivel), %TAG%, %ID%, %MSG% and %DESCRICAO%
  // (trimmed) replaced, when the alert is not blank.
  void RegistrarAlerta(std::string_view id, std::string_view tag, std::string_view descricao,
                       std::string_view alerta);

  // One group being written: while it lives, "<tag>" (the group's start tag text, such as
  // det nItem="1") ends TagNivel, so that an alert says where its field stands. Levels end
  // in the reverse order of their opening; a level outlives no writer.
  class TNivel {
  public:
    TNivel(TRUViXmlWriter& writer, std::string_view tag);
    ~TNivel() { writer_.tagNivel_.resize(tamanhoAnterior_); }
    TNivel(const TNivel&) = delete;
    TNivel& operator=(const TNivel&) = delete;

  private:
    TRUViXmlWriter& writer_;
    std::size_t tamanhoAnterior_;
  };
  [[nodiscard]] TNivel AbrirNivel(std::string_view tag) { return TNivel(*this, tag); }
  // The start tags of the open groups, outermost first (<det nItem="1"><prod>); "" when
  // none is open.
  const std::string& TagNivel() const { return tagNivel_; }

  // The letters and digits of the document as "CNPJ" (empty, or more than 11 characters;
  // zero-padded to 14 with preencheZeros unless it is optional and empty) or "CPF" (zero-
  // padded to 11 with preencheZeros). A document the validator rejects adds "Conteúdo
  // inválido" under CNPJ or CPF, and a length other than 0, 11 or 14 under "CNPJ-CPF".
  std::unique_ptr<TRUViXmlNode> EscreverCampoCNPJCPF(const std::string& idCNPJ,
                                                     const std::string& idCPF,
                                                     const std::string& cnpjCpf,
                                                     int ocorrencias, bool preencheZeros);
  // Brazil (cPais 1058): "CNPJ" of 14 letters and digits, "Conteúdo inválido" when the
  // validator rejects it; another country: an empty "CNPJ".
  std::unique_ptr<TRUViXmlNode> EscreverCampoCNPJ(const std::string& id, const std::string& cnpj,
                                                  int cPais, bool obrigatorio);

  // The unlinked Signature element (xmldsig namespace, C14N 1.0, RSA-SHA1, SHA-1 digest)
  // holding the signature's URI, digest, value and certificate; element names are never
  // prefixed.
  std::unique_ptr<TRUViXmlNode> EscreverAssinatura(const TSignature& assinatura);

protected:
  // Whether AnexarCampo leaves out a required field with a minimum size that holds nothing;
  // false here.
  virtual bool SemCampoObrigatorioVazio() const { return false; }

  // A virtual call cannot reach the derived class during construction, so each derived
  // writer hands its own options object here; null gives TRUViXmlWriterOptions.
  explicit TRUViXmlWriter(std::unique_ptr<TRUViXmlWriterOptions> opcoes = nullptr);

private:
  rtl::TStringList alertas_;
  std::unique_ptr<TRUViXmlWriterOptions> opcoes_;
  std::unique_ptr<TRUViXmlDocument> document_;
  std::string prefixoPadrao_;
  std::string tagNivel_;
};

}  // namespace dfe
