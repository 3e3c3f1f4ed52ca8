// Agili: the municipal system's own RPS layout ("Rps" holding InfDeclaracaoPrestacaoServico,
// negative codes for the RPS kind, regime, withholding party and exigibility), its NFS-e
// read back from the answers, and plain XML posted as "application/xml" without certificate:
// every request names the municipality by its CNPJ (UnidadeGestora) and the taxpayer by its
// access key (ChaveDigital). Lots (at least two RPS), single notes, lot and RPS queries, the
// query by number range, cancellation and substitution.
#pragma once

#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

// The namespace of the RPS and of every request.
inline constexpr const char* kAgiliNamespace = "http://www.agili.com.br/nfse_v_1.00.xsd";

class TNFSeW_Agili : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  // The 1.00 activity element: "CodigoAtividadeEconomica", "CodigoCnaeAtividadeEconomica"
  // (the default) or, for any other name, "ItemLei116AtividadeEconomica".
  std::string FpAtividadeEconomica;
  int FpNrOcorrCodigoCnae = 1;
  int FpNrOcorrItemLei116 = 1;

  // The base options, then the parameters NomeTagAtividadeEconomica and NaoGerarTag.
  void DefinirOpcoes() override;
  bool GerarXml() override;

  // 7 digits as 99.9.9-9.99; other lengths as their digits.
  static std::string FormatarCnae(const std::string& cnae);
  // The item code's integer with "." before its last two digits (0701 is 7.01).
  static std::string FormatarItemLei116(const std::string& codigo);

private:
  TNoXml GerarDeclaracao();
  TNoXml GerarIdentificacaoPrestador();
  TNoXml GerarRps();
  TNoXml GerarDadosTomador();
  TNoXml GerarEndereco();
  TNoXml GerarPais();
  TNoXml GerarIntermediario();
  TNoXml GerarMunicipio(const std::string& tag);
  void GerarAtividade(dfe::TRUViXmlNode& pai);
  TNoXml GerarListaServico();
};

class TNFSeR_Agili : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  // An RPS by its root "Rps" (a substituted note's number inside changes nothing), an NFS-e
  // by its root "Nfse"; other roots by the text "Nfse".
  bool LerXml() override;
  // The note's INI form: TipoXML "NFSE" an NFS-e, anything else an RPS.
  bool LerIni() override;

private:
  void LerNfse(const dfe::TRUViXmlNode& no);
  void LerDeclaracao(const dfe::TRUViXmlNode* no);
  void LerServico(const dfe::TRUViXmlNode& no);
  void LerEndereco(const dfe::TRUViXmlNode* no, TEndereco& e, bool doPrestador);

  std::string FpCodCNAE;
  std::string FpCodLCServ;
  std::string FpTipoXML;
};

class TRUViNFSeXWebserviceAgili : public TRUViNFSeXWebserviceNoSoap {
public:
  using TRUViNFSeXWebserviceNoSoap::TRUViNFSeXWebserviceNoSoap;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

private:
  std::string Postar(const std::string& msg);
};

class TRUViNFSeProviderAgili : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The declaration of one RPS, renamed DeclaracaoPrestacaoServico.
  std::string PrepararRpsParaLote(const std::string& xml) override;

  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  // ListaMensagemRetorno's (or the root's) MensagemRetorno items, every one an error.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string TipoRPSToStr(TTipoRPS t) override;
  TTipoRPS StrToTipoRPS(bool& ok, const std::string& s) override;
  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) override;
  std::string ExigibilidadeISSToStr(TnfseExigibilidadeISS t) override;
  TnfseExigibilidadeISS StrToExigibilidadeISS(bool& ok, const std::string& s) override;

private:
  // UnidadeGestora, escaped.
  std::string UnidadeGestora();
  // IdentificacaoPrestador with ChaveDigital, CpfCnpj and InscricaoMunicipal.
  std::string IdentificacaoPrestador();
  // xmlns="..." of the message kind, "" without a namespace.
  static std::string AtributoNs(const std::string& ns);
  // The cancellation request of `inf`; "" after filing its error.
  std::string MensagemCancelamento(TNFSeWebserviceResponse& r, const TInfCancelamento& inf);
  // Each Nfse under `pai` into the notes (by RPS number) and saved; false when none was
  // there. `resumo` adds a summary per note; `pararSemRps` ends at a note without its RPS
  // identification (else it is skipped).
  bool CarregarNfses(const dfe::TRUViXmlNode* pai, TNFSeWebserviceResponse& r, bool pararSemRps,
                     std::string* ultimoRps);
};

}  // namespace nfse
