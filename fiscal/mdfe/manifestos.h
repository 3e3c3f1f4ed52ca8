// TManifestos, the list of manifests the MDF-e component works on, and TManifesto, one of
// them: the document model with its XML texts, writer, reader, INI interchange, validation
// results and file name. Loading appends (from a file, a stream, a text that may hold several
// manifests, or INI text); saving writes the stored text, which for a loaded manifest is the
// text as loaded, so its signature still verifies. Failures raise ERUViMDFeException (or the
// reader's and the core's exceptions, the cause in the message); VerificarAssinatura and
// ValidarRegrasdeNegocios report through their results instead. One thread at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace mdfe {

struct TMDFe;
class TConfiguracoesMDFe;
class TManifestos;
class TMDFeIniReader;
class TMDFeIniWriter;
class TMDFeXmlReader;
class TMDFeXmlWriter;
class TRUViMDFe;
class TRUViMDFeDAMDFeClass;

class TManifesto {
public:
  // Defaults from the configuration: verProc "RUViMDFe", model "58", the layout version, the
  // environment and the emission form.
  explicit TManifesto(TManifestos& lista);
  ~TManifesto();
  TManifesto(const TManifesto&) = delete;
  TManifesto& operator=(const TManifesto&) = delete;

  TMDFe& MDFe() const { return *mdfe_; }
  const std::string& XML() const { return xmlOriginal_; }
  void SetXML(const std::string& xml) { LerXML(xml); }
  // Always with a UTF-8 declaration: a text declared otherwise (or not at all) loses its own
  // declaration and is read as UTF-8, invalid bytes as Windows-1252; a text declared UTF-8
  // that is not, or one past the XML size limit, raises dfe::ERUViXmlException (see
  // fiscal/core/xml_entrada.h). A text holding a signature also becomes XMLAssinado; otherwise
  // XMLAssinado is emptied.
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  void SetXMLOriginal(const std::string& valor);
  // Signs first when empty.
  const std::string& XMLAssinado();
  void SetXMLAssinado(const std::string& valor) { xmlAssinado_ = valor; }
  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& valor) { nomeArq_ = valor; }
  const std::string& Alertas() const { return alertas_; }
  const std::string& ErroValidacao() const { return erroValidacao_; }
  const std::string& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }
  const std::string& ErroRegrasdeNegocios() const { return erroRegrasdeNegocios_; }
  int cStat() const;
  std::string Msg() const;
  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;
  // The access key: infMDFe.Id from its first pair of digits on, trimmed.
  std::string NumID() const;

  // The text into XMLOriginal and the model; the reader's exceptions pass out.
  bool LerXML(const std::string& xml);
  // The writer's text of the model into XMLOriginal (and XMLAssinado when signed); NomeArq
  // follows a changed key; Alertas the writer's alerts, one per line.
  std::string GerarXML();
  std::string GerarMDFeIni();
  bool LerArqIni(const std::string& ini);
  // Signs infMDFe with the component's certificate (the CNPJ checked unless a before-signing
  // handler is set), fills MDFe().signature and the QR code, regenerates, and saves the
  // signed text when Arquivos.Salvar is on and SalvarApenasMDFeProcessados off.
  void Assinar();
  // The modal group against its modal schema, then the MDFe element against the manifest
  // schema. ERUViMDFeException "Falha na validação do Modal do Manifesto: <nMDF>" or "Falha
  // na validação dos dados do Manifesto: <nMDF>" (with the validator's message when
  // ExibirErroSchema).
  void Validar();
  bool VerificarAssinatura();
  bool ValidarRegrasdeNegocios();

  // Saves XMLOriginal (generated first when empty) as UTF-8 under CalcularNomeArquivoCompleto.
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  bool GravarStream(rtl::TStream& stream);
  // The name (NumID + "-mdfe.xml" when empty; "ID Inválido. Impossível Salvar XML" without a
  // key) in its own folder, else in pathArquivo, else in the MDF-e folder of the issuer.
  std::string CalcularNomeArquivoCompleto(const std::string& nomeArquivo = "",
                                          const std::string& pathArquivo = "");

  // Through the linked DAMDFE ("Componente DAMDFE não associado." without one).
  void Imprimir();
  void ImprimirPDF();
  bool ImprimirPDF(rtl::TStream& stream);
  // The XML (and, with enviaPDF and a DAMDFE, the PDF) by the component's mail; the PDF is
  // deleted afterwards unless manterPDFSalvo, also when sending fails.
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, bool enviaPDF = true,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   const rtl::TStringList* sReplyTo = nullptr, bool manterPDFSalvo = true,
                   const rtl::TStringList* sBCC = nullptr);

private:
  friend class TManifestos;
  TRUViMDFe& Componente() const;
  TConfiguracoesMDFe& Configuracoes() const;
  TRUViMDFeDAMDFeClass& ExigirDAMDFE() const;
  std::string ElementoMDFe() const;
  void FalhaValidacao(const std::string& prefixo, const std::string& mensagem);

  TManifestos& lista_;
  std::unique_ptr<TMDFe> mdfe_;
  std::unique_ptr<TMDFeXmlWriter> writer_;
  std::unique_ptr<TMDFeXmlReader> reader_;
  std::unique_ptr<TMDFeIniReader> iniReader_;
  std::unique_ptr<TMDFeIniWriter> iniWriter_;
  std::string xmlOriginal_;
  std::string xmlAssinado_;
  std::string nomeArq_;
  std::string alertas_;
  std::string erroValidacao_;
  std::string erroValidacaoCompleto_;
  std::string erroRegrasdeNegocios_;
};

class TManifestos {
public:
  // "AOwner deve ser do tipo TRUViMDFe" without a component.
  explicit TManifestos(TRUViMDFe* owner);
  ~TManifestos();
  TManifestos(const TManifestos&) = delete;
  TManifestos& operator=(const TManifestos&) = delete;

  TRUViMDFe& RUViMDFe() const { return owner_; }
  TConfiguracoesMDFe& Configuracoes() const;

  TManifesto& Add();
  TManifesto& Insert(int index);
  // rtl::EArgumentOutOfRangeException outside 0..Count()-1.
  TManifesto& Items(int index) const;
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }
  void Delete(int index);

  // Each manifest of the text (bare, each up to its own "</MDFe>", or wrapped, up to the
  // closing tag of the wrapper it begins with), read into a new manifest and, with
  // gerarMDFe, regenerated into the model (for the printout and the alerts) while its stored
  // text stays as loaded. A manifest that fails to read is not kept and its error passes
  // out, as does that of a manifest begun and never ended (a truncated text). The size and
  // the encoding are settled first, as SetXMLOriginal does. True when the list is not empty
  // afterwards.
  bool LoadFromString(const std::string& xml, bool gerarMDFe = false);
  bool LoadFromStream(rtl::TStream& stream, bool gerarMDFe = false);
  // The file's manifests, each with NomeArq the file; rtl::EFOpenError for a missing file;
  // a file past the XML size limit is refused before it is read.
  bool LoadFromFile(const std::string& caminhoArquivo, bool gerarMDFe = false);
  bool LoadFromIni(const std::string& ini);

  void GerarMDFe();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(std::string& erros);
  bool ValidarRegrasdeNegocios(std::string& erros);
  // The INI of the first manifest; "" for an empty list.
  std::string GerarIni();
  // Every manifest, while the previous one succeeded, under the name and folder of
  // pathNomeArquivo (its own default name and folder when empty); with several manifests
  // each takes its own name in that folder.
  bool GravarXML(const std::string& pathNomeArquivo = "");

  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(rtl::TStream& stream);

private:
  TManifesto& AdicionarLendo(const std::string& texto, bool gerarMDFe);

  TRUViMDFe& owner_;
  std::vector<std::unique_ptr<TManifesto>> itens_;
};

}  // namespace mdfe
