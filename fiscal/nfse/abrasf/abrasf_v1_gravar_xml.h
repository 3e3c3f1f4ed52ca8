// TNFSeW_ABRASFv1: one note as the RPS of the ABRASF national layout 1.00 ("Rps" holding
// "InfRps": identification, issue date and regime indicators, the substituted RPS, the
// service with its values, the provider, the taker, the intermediary and the civil
// construction). The base writer of the ABRASF 1 providers: each changes the occurrence
// options in its DefinirOpcoes (after calling this one) and overrides the group writers and
// hooks below, whose names and call points are their contract.
//
// An occurrence option NrOcorr<element>: -1 never written, 0 written when it has a value, 1
// always written (empty, with the alert "Nenhum valor informado", when it has none).
// GerarXml changes the note's InfID.ID and, with a structured FormatoDiscriminacao, its
// Servico.Discriminacao. Never raises for bad values: they become alert lines.
#pragma once

#include <array>

#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

namespace nfse {

class TNFSeW_ABRASFv1 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  int NrOcorrNaturezaOperacao = 1;
  int NrOcorrRegimeEspecialTributacao = 0;
  int NrOcorrOptanteSN = 1;
  int NrOcorrIncentCult = 1;
  int NrOcorrStatus = 1;
  int NrOcorrOutrasInformacoes = -1;
  int NrOcorrCodigoCnae = 0;
  int NrOcorrCodTribMun = 0;
  int NrOcorrInformacoesComplemetares = -1;
  int NrOcorrValorDeducoes = 0;
  int NrOcorrValorTotalRecebido = -1;
  int NrOcorrValorPis = 0;
  int NrOcorrValorCofins = 0;
  int NrOcorrValorInss = 0;
  int NrOcorrValorIr = 0;
  int NrOcorrValorCsll = 0;
  int NrOcorrValorIss = 0;
  int NrOcorrValorISSRetido_1 = 0;
  int NrOcorrValorISSRetido_2 = -1;
  int NrOcorrOutrasRet = 0;
  int NrOcorrBaseCalc = 0;
  int NrOcorrAliquota = 0;
  int NrOcorrValLiq = 0;
  int NrOcorrDescIncond = 0;
  int NrOcorrDescCond = 0;
  int NrOcorrInscMunTomador = 0;
  int NrOcorrInscEstTomador = -1;
  int NrOcorrComplTomador = 0;
  int NrOcorrCodigoPaisTomador = 0;
  int NrOcorrFoneTomador = 0;
  int NrOcorrEmailTomador = 0;
  // For derived writers; no element of this class reads them.
  int NrOcorrRazaoSocialInterm = 0;
  int NrOcorrRespRetencao = -1;
  int NrOcorrMunIncid = 0;
  int NrOcorrIdCidade = -1;

  bool GerarTagTomadorMesmoVazia = false;
  bool GerarAtividadeEventoAposConstrucaoCivil = false;
  bool GerarAtividadeEventoAposIncentivoFiscal = false;

  // The document for NFSe(); always true.
  bool GerarXml() override;
  void DefinirOpcoes() override;

  virtual TNoXml GerarInfRps();
  virtual TNoXml GerarIdentificacaoRps();
  virtual TNoXml GerarRpsSubstituido();
  virtual TNoXml GerarServico();
  virtual TNoXml GerarValores();
  virtual TNosXml GerarItensServico();
  virtual TNoXml GerarPrestador();
  virtual TNoXml GerarTomador();
  virtual TNoXml GerarIdentificacaoTomador();
  virtual TNoXml GerarEnderecoTomador();
  virtual TNoXml GerarContatoTomador();
  virtual TNoXml GerarIntermediarioServico();
  virtual TNoXml GerarConstrucaoCivil();
  // Hooks: the element a derived writer puts at that point; null (nothing) here.
  virtual TNoXml GerarEvento();
  virtual TNoXml GerarGrupoEnderecoNacional();
  virtual TNoXml GerarGrupoEnderecoExterior();
  virtual TNoXml GerarCondicaoPagamento();
  virtual TNosXml GerarParcelas();
  virtual TNoXml GerarDestinatario();
  virtual TNoXml GerarDadosImovel();
  virtual TNoXml GerarExportacao();
  // "CodigoMunicipio" of "Servico".
  virtual TNoXml GerarMunicipioPrestacao();
  // "CodigoMunicipio", "Uf" and "CodigoPais" of the taker's address; null where not written.
  virtual std::array<TNoXml, 3> GerarCodigoMunicipioUF();
};

}  // namespace nfse
