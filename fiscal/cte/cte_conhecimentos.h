// TConhecimentos: the CT-e component's documents. Each Conhecimento owns its model (TCTe)
// with the XML writer and reader and the INI reader and writer bound to it, keeps the
// document's XML texts (generated, signed), the last validation messages and its file name,
// and signs, validates, checks rules locally, saves, streams, mails and prints itself. The
// web services read the items' XML and fill their protocol data; the printed forms read the
// models. The list belongs to its component and to that component's thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/cte/conversao_cte.h"

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace cte {

struct TCTe;
class TConfiguracoesCTe;
class TConhecimentos;
class TCTeIniReader;
class TCTeIniWriter;
class TCTeXmlReader;
class TCTeXmlWriter;
class TRUViCTe;

class Conhecimento {
public:
  // The model gets the defaults of the component's configuration (model, layout version,
  // environment, form of emission, the DACTE's print layout).
  explicit Conhecimento(TConhecimentos& lista);
  ~Conhecimento();
  Conhecimento(const Conhecimento&) = delete;
  Conhecimento& operator=(const Conhecimento&) = delete;

  TCTe& CTe() const { return *cte_; }

  // The last XML generated or read, in UTF-8 with its declaration.
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  // Puts the text in UTF-8 form; a signed text becomes XMLAssinado too.
  void SetXMLOriginal(const std::string& valor);
  // Signs first when empty.
  const std::string& XMLAssinado();
  const std::string& XMLAssinadoAtual() const { return xmlAssinado_; }
  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& v) { nomeArq_ = v; }
  const std::string& NomeArqPDF() const { return nomeArqPDF_; }
  void SetNomeArqPDF(const std::string& v) { nomeArqPDF_ = v; }
  const std::string& Alertas() const { return alertas_; }
  const std::string& ErroValidacao() const { return erroValidacao_; }
  const std::string& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }
  const std::string& ErroRegrasdeNegocios() const { return erroRegrasdeNegocios_; }

  bool Confirmado() const;
  bool Processado() const;
  bool Cancelado() const;
  int cStat() const;
  std::string Msg() const;
  // The key: infCTe.Id from its first pair of digits on, trimmed.
  std::string NumID() const;

  std::string GerarXML();
  bool LerXML(const std::string& xml);
  bool LerArqIni(const std::string& ini);
  std::string GerarCTeIni();
  void Assinar();
  // ERUViCTeException with the short or the complete message (Geral().ExibirErroSchema()).
  void Validar();
  bool VerificarAssinatura();
  bool ValidarRegrasdeNegocios();
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  bool GravarStream(rtl::TStream& stream);
  std::string CalcularNomeArquivoCompleto(std::string nomeArquivo = "",
                                          std::string pathArquivo = "") const;
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, bool enviaPDF = true,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr,
                   const rtl::TStringList* sReplyTo = nullptr, bool manterPDFSalvo = true,
                   const rtl::TStringList* sBCC = nullptr);
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(rtl::TStream& stream);

  TRUViCTe& Componente() const;
  TConfiguracoesCTe& Configuracoes() const;

private:
  // GerarXML; with manterArvore the writer's tree is left built, for Assinar to sign it
  // where it stands; without comTexto XMLOriginal and XMLAssinado are left as they were.
  std::string GerarXML(bool manterArvore, bool comTexto = true);
  // The text, alerts and file name of the document the writer holds (written while infCTe.Id
  // was idAnterior); the tree is kept with manterArvore, the texts are left without comTexto.
  void Publicar(const std::string& idAnterior, bool manterArvore, bool comTexto = true);
  // The kind of the model itself (ide.modelo, then ide.tpCTe for the simplified CT-e).
  TModeloCTe ModeloDoDocumento() const;
  std::string ElementoDoDocumento(const std::string& xml, std::string& tag) const;

  TConhecimentos& lista_;
  std::unique_ptr<TCTe> cte_;
  std::unique_ptr<TCTeXmlWriter> writer_;
  std::unique_ptr<TCTeXmlReader> reader_;
  std::unique_ptr<TCTeIniReader> iniReader_;
  std::unique_ptr<TCTeIniWriter> iniWriter_;
  std::string xmlOriginal_, xmlAssinado_, nomeArq_, nomeArqPDF_, alertas_;
  std::string erroValidacao_, erroValidacaoCompleto_, erroRegrasdeNegocios_;
};

class TConhecimentos {
public:
  explicit TConhecimentos(TRUViCTe& componente);
  ~TConhecimentos();
  TConhecimentos(const TConhecimentos&) = delete;
  TConhecimentos& operator=(const TConhecimentos&) = delete;

  TRUViCTe& RUViCTe() const { return componente_; }
  int Count() const { return static_cast<int>(itens_.size()); }
  // rtl::EArgumentOutOfRangeException outside 0..Count()-1.
  Conhecimento& Items(int i) const;
  Conhecimento& Add();
  Conhecimento& New() { return Add(); }
  Conhecimento& Insert(int indice);
  // Copies the model, texts and file names of `origem` into the item at `i`.
  void SetItem(int i, const Conhecimento& origem);
  void Clear();

  void GerarCTe();
  std::string GerarIni();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(std::string& erros);
  bool ValidarRegrasdeNegocios(std::string& erros);
  // Appends every document of the text (of the kind of its first closing tag; plain or in
  // its processed wrapper); true when the list then holds any. A text past the parser's
  // size limit raises dfe::ERUViXmlException before anything of it is walked; so does a
  // document the safe parse refuses (DOCTYPE, cut short, too deep, invalid UTF-8 under a
  // UTF-8 declaration), which leaves no item of its own.
  bool LoadFromFile(const std::string& caminho, bool gerarCTe = false);
  bool LoadFromStream(rtl::TStream& stream, bool gerarCTe = false);
  bool LoadFromString(std::string xml, bool gerarCTe = false);
  bool LoadFromIni(const std::string& ini);
  bool GravarXML(const std::string& pathNomeArquivo = "");
  void Imprimir();
  void ImprimirPDF();
  void ImprimirPDF(rtl::TStream& stream);

private:
  TRUViCTe& componente_;
  std::vector<std::unique_ptr<Conhecimento>> itens_;
};

}  // namespace cte
