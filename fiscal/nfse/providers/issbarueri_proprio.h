// ISSBarueri's RPS remessa: the municipality's fixed-width text file (layouts "PMB002" and
// "PMB004"), one record 2 per RPS with its record 3 lines (other values) and, with "PMB004"
// in the provider's Params, its reform records 4 and 5; a cancellation is a complete file
// (header 1, the RPS marked "C", trailer 9). Lines end with CR LF, the last one too.
//
// Amounts are the value times 100, rounded, zero-filled to 15. What cannot be written in
// its field is fitted and reported in ListaDeAlertas, never sent as a wider line: a
// negative amount goes as zero, a country code above 999 keeps its last three digits, an
// IBGE code that is not 7 characters is cut or zero-filled to 7.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

struct TEndereco;
struct TNFSeResumoCollectionItem;

class TNFSeW_ISSBarueri : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

  // Record 1 of a file.
  static std::string Cabecalho(const std::string& inscricao, bool pmb004,
                               const std::string& remessa);
  // Each amount as value × 100 in 15 digits; `alerta` receives a refusal of a negative one.
  static std::string Valor(double valor, std::string* alerta = nullptr);

private:
  std::string Montante(double valor, const char* campo);
  void GerarRegistro2();
  void GerarRegistro3();
  void GerarRegistro4();
  void GerarRegistro5();
};

// An NFS-e as the system returns it, in either form: its XML (a "serviço prestado" answer
// or one CompNfe of the received-notes query) or the return file's fixed-width text (header
// 1, the note's record 2, its service items 3 and their other values 4). Every input is an
// NFS-e. Positions of the text count characters; the provider's marker "|" becomes CR LF in
// the descriptions.
class TNFSeR_ISSBarueri : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool XmlEhNFSe(const std::string&) override { return true; }

  // "<ConsultarNfeServPrestadoResposta" or "<CompNfe" in the text, or markup from its first
  // character; the fixed-width file starts with a record type.
  static bool ConteudoEhXml(const std::string& texto);

private:
  void LerXmlNfse(const dfe::TRUViXmlNode* no);
  void LerPrestadorServico(const dfe::TRUViXmlNode* no);
  // Both groups carry the same elements; the prestador's has no complement.
  void LerEndereco(const dfe::TRUViXmlNode* no, TEndereco& endereco);
  void LerDeclaracaoServicoPrestado(const dfe::TRUViXmlNode* no);
  void LerServicoPrestado(const dfe::TRUViXmlNode* no);
  void LerTomadorServico(const dfe::TRUViXmlNode* no);
  void LerValoresNfe(const dfe::TRUViXmlNode* no);
  void LerCancelamentoNFe(const dfe::TRUViXmlNode* no);
  void LerRegistro1(const std::string& linha);
  void LerRegistro2(const std::string& linha);
  void LerRegistro3(const std::string& linha);
  void LerRegistro4(const std::string& linha);
};

// The service description of record 2: the marker turned into a blank, lines of at most
// `tamanho` characters, at most 13 lines joined by "|".
std::string FormatarDiscriminacaoISSBarueri(const std::string& texto, std::size_t tamanho);

// A return-file line that carries error codes from position 1971: longer than 1971
// characters and a record type 1, 2, 3, 4, 5 or 9.
bool LinhaTemErrosISSBarueri(const std::string& linha);

// The municipality's return-file error codes: description and correction of a code found
// from position 1971 of an echoed line; "999" and any unknown text give "Desconhecido".
struct TCodigoErroISSBarueri {
  const char* codigo;
  const char* descricao;
  const char* correcao;
};
const TCodigoErroISSBarueri& CodigoErroISSBarueri(const std::string& codigo);

// Each request in "nfe:<operação>" with "VersaoSchema" 1 and the message as CDATA in
// "MensagemXML", SOAP 1.2, the action the provider namespace + "/" + the operation.
class TRUViNFSeXWebserviceISSBarueri : public TRUViNFSeXWebserviceSoap12 {
public:
  TRUViNFSeXWebserviceISSBarueri(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 std::string nameSpace);
  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;

private:
  std::string Chamar(const std::string& aMSG, const std::string& operacao);
  std::string nameSpace_;
};

// The remessa uploaded as Base64, its state, the return file downloaded (NFS-e lines or
// the RPS lines with their error codes) and the cancellation file. The provider namespace
// is the services INI's ProNameSpace / HomNameSpace; without it nothing is sent. A client
// certificate is required.
class TRUViNFSeProviderISSBarueri : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override;
  // The CR LF of the text file stay.
  std::string SubstituirQuebraDeLinha(const std::string& texto, const std::string&) override {
    return texto;
  }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // Error lines become errors. An NFS-e file gives one summary per record 2, each with the
  // RPS number and view link of its line, and stores each note (header, its record 2 and the
  // lines after it) into the note of that RPS number, or a new one: the municipality's XML
  // of the note when its view page (ProLinkURL / HomLinkURL) answers with one, else the text.
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  // The NFS-e received by the taxpayer as tomador, by period, prestador and page.
  void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) override;
  // A cancellation that matches no loaded note sends nothing.
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  std::string SituacaoLoteRpsToStr(TSituacaoLoteRps t) override;
  TSituacaoLoteRps StrToSituacaoLoteRps(bool& ok, const std::string& s) override;
  std::string SituacaoLoteRpsToDescr(TSituacaoLoteRps t) override;
  // "1" to "4": in the municipality, outside it, exempt, suspended.
  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const std::string& s) override;

  // The answer's one "ListaMensagemRetorno" message, unless its code is "OK200".
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // The remessa file: header, the lot's lines, trailer; the Base64 of its bytes.
  static std::string MontarArquivo(const std::string& inscricao, bool pmb004,
                                   const std::string& remessa, const std::string& lote,
                                   double servicos, double retencoes);

private:
  std::string Pedido(const std::string& raiz, const std::string& corpo);
  std::string PedidoArquivo(const std::string& nome, const std::string& arquivo);
  void TratarRetornoArquivo(TNFSeWebserviceResponse& r);
  bool Pmb004();
  // The environment's namespace: the messages' and the envelope's are the same.
  std::string NameSpaceISSB();
  // The returned note kept in its file: the text form as ".txt", without an XML declaration.
  void GuardarNotaISSB(TNotaFiscal* nota, const std::string& texto, TNFSeResumoCollectionItem* s);
};

}  // namespace nfse
