// The text-based writer of the older document layouts (legacy NFS-e, CF-e SAT, CIOT): tags and
// typed fields are appended to ArquivoFormatoXML as text, each field checked with the rules of
// the typed writer (xml_writer.h), and, when a TXT template is loaded, a pipe-separated TXT
// record set is filled in parallel (ArquivoFormatoTXT). Bad values never raise: each problem is
// one text in ListaDeAlertas, with %TAGNIVEL% replaced by the path of the open groups. The
// same calls always give the same bytes. Not thread-safe: one writer, one thread.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"  // TRUViTipoCampo
#include "fiscal/core/xml_writer.h"     // TValorCampo
#include "platform/rtl/string_list.h"

namespace dfe {

struct TGeradorOpcoes {
  bool SomenteValidar = false;            // record the alerts, write nothing
  bool RetirarEspacos = true;             // collapse double blanks in text content
  bool RetirarAcentos = true;             // remove accents from text content
  bool IdentarXML = false;                // one tag or field per line, indented, CR LF ended
  int TamanhoIdentacao = 3;               // blanks per nesting level when indenting
  bool SuprimirDecimais = false;          // write integral decimal values without decimals
  bool TagVaziaNoFormatoResumido = true;  // an empty required element as "<tag/>"
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  char DecimalChar = '.';   // decimal mark
  std::string QuebraLinha;  // what a line break in text content becomes
};

enum TpcnFormatoGravacao { fgXML, fgTXT };

class TGerador {
public:
  TGerador() = default;
  TGerador(const TGerador&) = delete;
  TGerador& operator=(const TGerador&) = delete;

  // The text written so far; the document writer empties it before a new document.
  const std::string& ArquivoFormatoXML() const { return xml_; }
  void SetArquivoFormatoXML(std::string xml) { xml_ = std::move(xml); }
  const std::string& ArquivoFormatoTXT() const { return txt_; }
  void SetArquivoFormatoTXT(std::string txt) { txt_ = std::move(txt); }
  // The layout ID of the current group, upper-cased.
  const std::string& IDNivel() const { return idNivel_; }
  rtl::TStringList& ListaDeAlertas() { return alertas_; }
  const rtl::TStringList& ListaDeAlertas() const { return alertas_; }
  // TXT template lines: "<" + layout ID + ">" + record name + fields "|" + TAG + "¨". Empty
  // unless a document writer fills it; while empty no TXT is produced.
  rtl::TStringList& LayoutArquivoTXT() { return layout_; }
  TGeradorOpcoes& Opcoes() { return opcoes_; }
  const TGeradorOpcoes& Opcoes() const { return opcoes_; }
  // Namespace prefix put before every tag name, such as "ns1:"; "" by default.
  const std::string& Prefixo() const { return prefixo_; }
  void SetPrefixo(const std::string& prefixo) { prefixo_ = prefixo; }
  // Tag beginnings written "|a|b|": tags left out of the alerts' tag path, and tags that
  // lower the indentation level by one before they are written.
  const std::string& IgnorarTagNivel() const { return ignorarTagNivel_; }
  void SetIgnorarTagNivel(const std::string& itens) { ignorarTagNivel_ = itens; }
  const std::string& IgnorarTagIdentacao() const { return ignorarTagIdentacao_; }
  void SetIgnorarTagIdentacao(const std::string& itens) { ignorarTagIdentacao_ = itens; }

  // A group's opening tag, or its closing tag when `tag` begins with "/"; `tag` may carry
  // attributes ('infNFe Id="NFe..."'), the first of which also fills the TXT field of its
  // name. `identar`: whether the group nests one level for indentation.
  void wGrupo(const std::string& tag, const std::string& id = "", bool identar = true);
  // The typed field, with the rules of TRUViXmlWriter::EscreverCampo except that a one-
  // character text already counts as shorter than the minimum, tcDe7, tcBool, tcDatUSA and
  // tcDatBol are written empty, and the content is escaped here (PrepararTextoXmlEscapado)
  // when parseTextoXml. `atributo` is raw attribute text ('name="value"') placed in the
  // opening tag. Optional empty fields write nothing.
  void wCampo(TRUViTipoCampo tipo, const std::string& id, const std::string& tag, int min,
              int max, int ocorrencias, const TValorCampo& valor, const std::string& descricao = "",
              bool parseTextoXml = true, const std::string& atributo = "");
  // As TRUViXmlWriter::EscreverCampoCNPJCPF on the digits of the document; obrigatorio is the
  // field's occurrence.
  void wCampoCNPJCPF(const std::string& idCNPJ, const std::string& idCPF,
                     const std::string& cnpjCpf, bool obrigatorio = true,
                     bool preencheZeros = true);
  // Brazil (cPais 1058): the digits as "CNPJ" of 14 (or "CPF" of 11) with "Conteúdo inválido"
  // when the validator rejects them; another country: an empty required element.
  void wCampoCNPJ(const std::string& id, const std::string& cnpj, int cPais, bool obrigatorio);
  void wCampoCPF(const std::string& id, const std::string& cpf, int cPais, bool obrigatorio);
  // Appends the text unchanged.
  void wTexto(const std::string& texto) { xml_ += texto; }
  // Adds FormatoAlerta with %TAGNIVEL%, %TAG%, %ID%, %MSG% and %DESCRICAO% (trimmed)
  // replaced, when the alert is not blank.
  void wAlerta(const std::string& id, const std::string& tag, const std::string& alerta,
               const std::string& descricao);

  // TXT layout: a group's template lines become records; a field fills its place in the
  // records of the current group; at the end, unfilled records and fields are dropped and
  // the records get their final form (lines ended by CR LF).
  void gtNivel(const std::string& id);
  void gtCampo(const std::string& tag, const std::string& conteudo);
  void gtAjustarRegistros(const std::string& id);

  // Writes ArquivoFormatoXML (or ArquivoFormatoTXT) followed by CR LF; true. A file that
  // cannot be created raises rtl::EFCreateError.
  bool SalvarArquivo(const std::string& caminhoArquivo, TpcnFormatoGravacao formato = fgXML);

private:
  void wCampoDocumento(const std::string& id, const std::string& tag, int tamanho,
                       const std::string& descricao, const std::string& documento, int cPais,
                       bool obrigatorio, bool cnpj);
  std::string Identacao() const;

  std::string xml_;
  std::string txt_;
  std::string idNivel_;
  rtl::TStringList alertas_;
  rtl::TStringList layout_;
  TGeradorOpcoes opcoes_;
  std::string prefixo_;
  std::string ignorarTagNivel_;
  std::string ignorarTagIdentacao_;
  std::string tagNivel_;
  int nivelIdentacao_ = 0;
};

}  // namespace dfe
