// TNFSeW_ABRASFv2: one note as the RPS of the ABRASF national layout 2.00 to 2.04 ("Rps"
// holding "InfDeclaracaoPrestacaoServico": the RPS identification, the competence, the
// service and its values, the provider, the taker, the intermediary, the civil construction
// and the regime indicators). The base writer of the ABRASF 2 providers: each changes the
// options in its DefinirOpcoes (after calling this one) and overrides the group writers and
// hooks below, whose names and call points are their contract. Elements beyond the published
// model are in the tree but off by default.
//
// Occurrence options NrOcorr<element>: -1 (or any negative) never written, 0 (or above 1)
// written when it has a value, 1 always written (empty, with an alert, when it has none).
// GerarXml sets GerarTagNifTomador, GerarEnderecoExterior (2.03 keeps the provider's) and
// NrOcorrCodigoMunicInterm from VersaoNFSe on every call, and changes the note's InfID.ID, DataEmissaoRps when it is zero,
// and Servico.Discriminacao with a structured FormatoDiscriminacao. A provider code that is
// not a number for "ExigibilidadeISS" raises rtl::EConvertError; bad values only add alerts.
#pragma once

#include <string>

#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

namespace nfse {

class TNFSeW_ABRASFv2 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  // ---- Declaration (Table A) and RPS (Table B) ----
  int NrOcorrID = -1;
  int NrOcorrCompetencia = 1;
  int NrOcorrRegimeEspecialTributacao = 0;
  int NrOcorrNaturezaOperacao = -1;
  int NrOcorrOptanteSimplesNacional = 1;
  int NrOcorrIncentCultural = 1;
  int NrOcorrPercCargaTrib = -1;
  int NrOcorrValorCargaTrib = -1;
  int NrOcorrPercCargaTribMun = -1;
  int NrOcorrValorCargaTribMun = -1;
  int NrOcorrPercCargaTribEst = -1;
  int NrOcorrValorCargaTribEst = -1;
  int NrOcorrOutrasInformacoes = -1;
  int NrOcorrInformacoesComplemetares = -1;
  int NrOcorrTipoNota = -1;
  int NrOcorrSiglaUF = -1;
  int NrOcorrIdCidade = -1;
  int NrOcorrEspDoc = -1;
  int NrOcorrSerieTal = -1;
  int NrOcorrFormaPag = -1;
  int NrOcorrNumParcelas = -1;
  int NrOcorrProducao = -1;
  int NrOcorrDataPagamento = -1;
  int NrOcorrSerieRPS = 1;
  int NrOcorrTipoRPS = 1;
  // ---- Service (Table C) ----
  int NrOcorrIssRetido = 1;
  int NrOcorrRespRetencao = 0;
  int NrOcorrCodigoCNAE = 0;
  int NrOcorrCodTribMun_1 = 0;
  int NrOcorrCodigoNBS = 0;
  int NrOcorrDiscriminacao_1 = 1;
  int NrOcorrCodigoMunic_1 = 1;
  int NrOcorrCodTribMun_2 = -1;
  int NrOcorrCodigoServicoNacional = 0;
  int NrOcorrDiscriminacao_2 = -1;
  int NrOcorrCodigoMunic_2 = -1;
  int NrOcorrCodigoPaisServico = 0;
  int NrOcorrExigibilidadeISS = 1;
  int NrOcorrOutrasInformacoes_2 = -1;
  int NrOcorrTpImunidade = -1;
  int NrOcorrMunIncid = 0;
  int NrOcorrNumProcesso = 0;
  int NrOcorrInfAdicional = -1;
  // ---- Values (Table D) ----
  int NrOcorrBaseCalcCRS = -1;
  int NrOcorrIrrfInd = -1;
  int NrOcorrValorDeducoes = 0;
  int NrOcorrAliquotaPis = -1;
  int NrOcorrRetidoPis = -1;
  int NrOcorrValorPis = 0;
  int NrOcorrAliquotaCofins = -1;
  int NrOcorrRetidoCofins = -1;
  int NrOcorrValorCofins = 0;
  int NrOcorrAliquotaInss = -1;
  int NrOcorrRetidoInss = -1;
  int NrOcorrValorInss = 0;
  int NrOcorrAliquotaIr = -1;
  int NrOcorrRetidoIr = -1;
  int NrOcorrValorIr = 0;
  int NrOcorrAliquotaCsll = -1;
  int NrOcorrRetidoCsll = -1;
  int NrOcorrValorCsll = 0;
  int NrOcorrAliquotaCpp = -1;
  int NrOcorrRetidoCpp = -1;
  int NrOcorrValorCpp = -1;
  int NrOcorrOutrasRet = 0;
  int NrOcorrValTotTrib = -1;
  int NrOcorrValorIss = 0;
  int NrOcorrValorTTS = -1;
  int NrOcorrQuantDiarias = -1;
  int NrOcorrAliquota = 0;
  int NrOcorrDescIncond = 0;
  int NrOcorrDescCond = 0;
  // Governs no element here; derived writers read it.
  int NrOcorrValorTotalRecebido = -1;
  // ---- Provider (Table E) ----
  int NrOcorrRazaoSocialPrest = -1;
  int NrOcorrToken = -1;
  int NrOcorrSenha = -1;
  int NrOcorrFraseSecreta = -1;
  // ---- Taker (Table F) ----
  int NrOcorrInscMunTomador = 0;
  int NrOcorrInscEstTomador_1 = -1;
  int NrOcorrInscEstTomador_2 = -1;
  int NrOcorrAtualizaTomador = -1;
  int NrOcorrTomadorExterior = -1;
  int NrOcorrEndereco = 0;
  int NrOcorrTipoLogradouro = -1;
  int NrOcorrLogradouro = -1;
  int NrOcorrComplTomador = 0;
  int NrOcorrCepTomador_2 = -1;
  int NrOcorrCidadeNome = -1;
  int NrOcorrUFTomador = 0;
  int NrOcorrCodigoPaisTomador = 0;
  int NrOcorrCepTomador = 0;
  int NrOcorrFoneTomador = 0;
  int NrOcorrDDD = -1;
  int NrOcorrTipoTelefone = -1;
  int NrOcorrEmailTomador = 0;
  // ---- Intermediary (Table G) ----
  int NrOcorrInscEstInter = 0;
  int NrOcorrRazaoSocialInterm = 0;
  int NrOcorrCodigoMunicInterm = -1;

  bool GerarTagServicos = true;
  bool GerarIDDeclaracao = true;
  bool GerarTagRps = true;
  bool GerarTagNifTomador = false;
  bool GerarEnderecoExterior = false;
  std::string TagTomador = "Tomador";
  std::string TagIntermediario = "Intermediario";
  bool GerarAtividadeEventoAposConstrucaoCivil = false;
  bool GerarAtividadeEventoAposIncentivoFiscal = false;

  // The document for NFSe(); always true.
  bool GerarXml() override;
  void DefinirOpcoes() override;

  // Namespace declared (without prefix) on the declaration; "" here.
  virtual std::string ObterNameSpace();
  virtual TNoXml GerarInfDeclaracaoPrestacaoServico();
  virtual TNoXml GerarRps();
  virtual TNoXml GerarIdentificacaoRps();
  virtual TNoXml GerarRpsSubstituido();
  virtual TNoXml GerarServico();
  virtual TNoXml GerarValores();
  virtual TNoXml GerarPrestador();
  virtual TNoXml GerarTomador();
  virtual TNoXml GerarIdentificacaoTomador();
  virtual TNoXml GerarEnderecoTomador();
  virtual TNoXml GerarContatoTomador();
  virtual TNoXml GerarIntermediarioServico();
  virtual TNoXml GerarIdentificacaoIntermediario();
  virtual TNoXml GerarConstrucaoCivil();
  // Hooks: the element a derived writer puts at that point; null (nothing) here.
  virtual TNoXml GerarEvento();
  virtual TNoXml GerarGrupoEnderecoNacional();
  virtual TNoXml GerarGrupoEnderecoExterior();
  virtual TNoXml GerarStatusRps();
  virtual TNoXml GerarTipoRps();
  virtual TNoXml GerarListaServicos();
  virtual TNosXml GerarValoresItens();
  virtual TNoXml GerarValoresServico();
  virtual TNoXml GerarListaItensServico();
  virtual TNosXml GerarItemServico();
  virtual TNoXml GerarEnderecoExteriorTomador();
  virtual TNoXml GerarQuartos();
  virtual TNosXml GerarQuarto();
  virtual TNoXml GerarCodigoPaisServico();
  virtual TNoXml GerarCodigoPaisEndereco();
  virtual TNoXml GerarCodigoPaisEnderecoExterior();

protected:
  // The declaration's element (namespace, identifier attribute, DefinirIDDeclaracao run) with
  // its Id field and its Rps group: what every declaration starts with.
  TNoXml IniciarInfDeclaracaoPrestacaoServico();
  // A credential field: its value never appears in an alert line.
  void CampoSecreto(dfe::TRUViXmlNode& pai, const std::string& id, const std::string& tag,
                    int ocorrencias, const std::string& valor, const std::string& descricao);
  // An F-type field: the general number text of the process settings ("0" is a value).
  void CampoGeral(dfe::TRUViXmlNode& pai, const std::string& tag, int max, int ocorrencias,
                  double valor);
};

}  // namespace nfse
