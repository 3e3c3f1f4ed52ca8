// The guides the GNRE component is to send: TGuias, a list of Guia, each wrapping one guide
// model (TGNRE) with its XML writer and reader and adding its XML as generated and in its
// converted ("signed") form, alerts, validation, saving, e-mail and printing. A GNRE guide is
// not signed: Assinar turns the generated XML into UTF-8 with a declaration. The list loads
// guides from XML (files, streams, texts) and from the guide INI, and saves them. One list,
// one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TStream;
class TStringList;
}  // namespace rtl

namespace gnre {

struct TGNRE;
class TGNREW;
class TGNRER;
class TGuias;
class TRUViGNRE;

class Guia {
public:
  explicit Guia(TGuias& guias);
  ~Guia();
  Guia(const Guia&) = delete;
  Guia& operator=(const Guia&) = delete;

  TGNRE& GNRE() { return *gnre_; }
  const TGNRE& GNRE() const { return *gnre_; }

  const std::string& NomeArq() const { return nomeArq_; }
  void SetNomeArq(const std::string& v) { nomeArq_ = v; }
  const std::string& XMLOriginal() const { return xmlOriginal_; }
  // Also sets XMLAssinado: the same text when it holds a signature, "" otherwise.
  void SetXMLOriginal(const std::string& xml);
  const std::string& XML() const { return xmlOriginal_; }
  // Loads the guide from the text (LerXML).
  void SetXML(const std::string& xml) { LerXML(xml); }
  // Runs Assinar first when empty.
  const std::string& XMLAssinado();
  void SetXMLAssinado(const std::string& xml) { xmlAssinado_ = xml; }
  const std::string& Alertas() const { return alertas_; }
  const std::string& ErroValidacao() const { return erroValidacao_; }
  const std::string& ErroValidacaoCompleto() const { return erroValidacaoCompleto_; }
  std::string ErroRegrasdeNegocios() const { return ""; }
  bool Confirmada() const { return true; }
  bool Processada() const { return true; }
  std::string Msg() const { return ""; }
  // The digits of c42_identificadorGuia.
  std::string NumID() const;

  // Regenerates the XML from the model (saving it with Arquivos().Salvar()); returns it.
  std::string GerarXML();
  // Checks the issuer against the certificate's CNPJ, regenerates, converts to UTF-8 with a
  // declaration and saves it unless only processed guides are to be saved.
  void Assinar();
  // The converted XML against the official batch schema of the configured layout;
  // ERUViGNREException with the short or the full failure (Geral().ExibirErroSchema()).
  void Validar();
  bool VerificarAssinatura();
  bool ValidarRegrasdeNegocios() { return true; }
  bool LerXML(const std::string& xml);
  // A guide INI text or the name of a file holding one; regenerates the XML; true.
  bool LerArqIni(const std::string& argumento);
  std::string GerarGNReIni() const;
  bool GravarXML(const std::string& nomeArquivo = "", const std::string& pathArquivo = "");
  // XMLOriginal into the emptied stream, as the UTF-8 it declares.
  bool GravarStream(rtl::TStream& stream);
  void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                   const rtl::TStringList* sMensagem = nullptr, bool enviaPDF = true,
                   const rtl::TStringList* sCC = nullptr, const rtl::TStringList* anexos = nullptr);
  // Every returned guide of the component through its printer.
  void Imprimir();
  void ImprimirPDF();

  // NumID + "-gnre.xml"; ERUViGNREException "ID Inválido. Impossível Salvar XML" without one.
  std::string ObterNomeArquivoGuia() const;
  std::string ObterPastaGuia() const;
  std::string ObterCaminhoCompleto(const std::string& nome, const std::string& pasta) const;

private:
  TRUViGNRE& Componente() const;

  TGuias& guias_;
  std::unique_ptr<TGNRE> gnre_;
  std::unique_ptr<TGNREW> writer_;
  std::unique_ptr<TGNRER> reader_;
  std::string nomeArq_, xmlOriginal_, xmlAssinado_, alertas_;
  std::string erroValidacao_, erroValidacaoCompleto_;
  std::string idArquivo_;  // the identifier of the last generation or reading
};

class TGuias {
public:
  explicit TGuias(TRUViGNRE& owner);
  ~TGuias();
  TGuias(const TGuias&) = delete;
  TGuias& operator=(const TGuias&) = delete;

  TRUViGNRE& RUViGNRE() const { return owner_; }
  Guia& Add();
  Guia& Insert(int index);
  // rtl::EArgumentOutOfRangeException outside 0..Count()-1.
  Guia& Items(int index) const;
  int Count() const { return static_cast<int>(itens_.size()); }
  void Clear() { itens_.clear(); }

  void GerarGNRE();
  void Assinar();
  void Validar();
  bool VerificarAssinatura(std::string& erros);
  bool ValidarRegrasdeNegocios(std::string& erros);
  bool LoadFromFile(const std::string& caminhoArquivo, bool gerarGNRE = true);
  bool LoadFromStream(rtl::TStream& stream, bool gerarGNRE = true);
  // One guide per piece ending with "</GNREProc>" (when the text holds one) or "</guias>";
  // true when the list then holds a guide. A text above dfe::kTamanhoMaximoXml raises
  // dfe::ERUViXmlException before anything is read.
  bool LoadFromString(const std::string& xml, bool gerarGNRE = true);
  bool LoadFromIni(const std::string& argumento);
  // The first guide's INI; "" for an empty list.
  std::string GerarIni() const;
  bool GravarXML(const std::string& pathNomeArquivo = "");
  void Imprimir();
  void ImprimirPDF();

private:
  TRUViGNRE& owner_;
  std::vector<std::unique_ptr<Guia>> itens_;
};

}  // namespace gnre
