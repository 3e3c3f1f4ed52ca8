// TGNRE, one interstate tax collection guide as the taxpayer fills it in, and the returned
// guides the GNRE service issues (TGNRERetorno, kept by the returned-guide list and
// printed; TGuiaCollectionItem and TRejeicaoGuiaCollectionItem, the items of a batch
// result). Plain data: nothing here checks or computes. Field names carry the field
// numbers of the version-1 guide layout (c01 to c42).
#pragma once

#include <string>

#include "fiscal/gnre/conversao_gnre.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace gnre {

struct TReferencia {
  int periodo = 0;  // one digit; negative leaves the period out
  std::string mes;  // two digits
  int ano = 0;
  int parcela = 0;
};

struct TCampoExtra {
  int codigo = 0;
  std::string tipo;  // one character
  std::string valor;
};
using TCampoExtraCollection = rtl::TOwnedCollection<TCampoExtra>;

struct TGNRE {
  std::string c01_UfFavorecida;
  int c02_receita = 0;
  int c25_detalhamentoReceita = 0;
  std::string c26_produto;  // one to four digits, as the layout's text holds them
  int c27_tipoIdentificacaoEmitente = 0;  // 1 CNPJ, 2 CPF, 0 not given
  std::string c03_idContribuinteEmitente;
  int c28_tipoDocOrigem = 0;
  std::string c04_docOrigem = "0";
  rtl::Currency c06_valorPrincipal;
  rtl::Currency c10_valorTotal;
  rtl::TDateTime c14_dataVencimento = 0;
  std::string c15_convenio;
  std::string c16_razaoSocialEmitente;
  std::string c17_inscricaoEstadualEmitente;
  std::string c18_enderecoEmitente;
  std::string c19_municipioEmitente;
  std::string c20_ufEnderecoEmitente;
  std::string c21_cepEmitente;
  std::string c22_telefoneEmitente;
  int c34_tipoIdentificacaoDestinatario = 0;
  std::string c35_idContribuinteDestinatario;
  std::string c36_inscricaoEstadualDestinatario;
  std::string c37_razaoSocialDestinatario;
  std::string c38_municipioDestinatario;
  rtl::TDateTime c33_dataPagamento = 0;
  TReferencia referencia;
  TCampoExtraCollection camposExtras;
  std::string c42_identificadorGuia;
  TTipoGNRE tipoGNRE = tgSimples;
  rtl::Currency ValorFECP;
  rtl::Currency TotalFECP;
  rtl::Currency MultaICMS;
  rtl::Currency MultaFECP;
  rtl::Currency JurosICMS;
  rtl::Currency JurosFECP;
  rtl::Currency AtualMonetICMS;
  rtl::Currency AtualMonetFECP;
  std::string numeroControle;
  std::string numeroControleFecp;  // layout 2.00: the poverty fund's control number
};

struct TDadosPagamento {
  rtl::TDateTime data = 0;
  std::string autenticacao, banco, agencia, txId, e2eId, pspPagador;
};

// Header of a version-1 result.
struct TInfoCabec {
  int TipoIdentificadoSolicitante = 0;
  std::string IdentificadorSolicitante;
  std::string NumeroProtocoloLote;
  int Ambiente = 0;  // 9 marks a guide that is not valid for payment
};

// One guide of a batch result.
struct TGuiaCollectionItem {
  int Identificador = 0;
  int SequencialGuia = 0;
  std::string SituacaoGuia;  // "0" processed
  std::string UFFavorecida;
  int CodReceita = 0;
  int TipoDocEmitente = 0;  // 1 CPF, 2 CNPJ
  std::string DocEmitente;
  std::string RazaoSocialEmitente, EnderecoEmitente, MunicipioEmitente, UFEmitente,
      CEPEmitente, TelefoneEmitente;
  int TipoDocDestinatario = 0;
  std::string DocDestinatario;
  std::string MunicipioDestinatario;
  std::string Produto;
  std::string NumDocOrigem;
  std::string Convenio;
  std::string InfoComplementares;
  std::string DataVencimento, DataLimitePagamento;
  std::string PeriodoReferencia;
  std::string MesAnoReferencia;
  int Parcela = 0;
  rtl::Currency ValorPrincipal, AtualizacaoMonetaria, Juros, Multa;
  rtl::Currency AtualizacaoMonetariaFCP, JurosFCP, MultaFCP, ValorFCP;
  std::string RepresentacaoNumerica;
  std::string CodigoBarras;
  int QtdeVias = 0;
  std::string NumeroControle;
  std::string IdentificadorGuia;
  int GuiaGeradaContingencia = 0;
  std::string Reservado;
  std::string tipoGnre;
  rtl::Currency ValorICMS;
  TVersaoGNRE Versao = ve100;
  std::string XML;      // version 2.00: the guide as a stand-alone document
  std::string NomeArq;  // where the result query stored it
  std::string TXT;      // version 1.00: the guide's whole line
  rtl::Currency ValorFECP;
  std::string qrcodePayload;
  TDadosPagamento dadosPagamento;
};
using TGuiaCollection = rtl::TOwnedCollection<TGuiaCollectionItem>;

struct TRejeicaoGuiaCollectionItem {
  int Identificador = 0;
  int SequencialGuia = 0;
  std::string NomeCampo;
  int CodMotivoRejeicao = 0;
  std::string DescMotivoRejeicao;
};
using TRejeicaoGuiaCollection = rtl::TOwnedCollection<TRejeicaoGuiaCollectionItem>;

// One returned guide as the returned-guide list keeps it and the printed guide prints it.
struct TGNRERetorno {
  int Identificador = 0;
  int SequencialGuia = 0;
  std::string SituacaoGuia;
  std::string UFFavorecida;
  int CodReceita = 0;
  int TipoDocEmitente = 0;  // 1 CPF, 2 CNPJ, 3 other (state registration)
  std::string DocEmitente;
  std::string RazaoSocialEmitente, EnderecoEmitente, MunicipioEmitente, MunicipioEmitenteNome,
      UFEmitente, CEPEmitente, TelefoneEmitente;
  int TipoDocDestinatario = 0;
  std::string DocDestinatario, MunicipioDestinatario, MunicipioDestinatarioNome;
  std::string Produto, NumDocOrigem, Convenio, InfoComplementares;
  std::string DataVencimento, DataLimitePagamento;
  std::string PeriodoReferencia, MesAnoReferencia;
  int Parcela = 0;
  rtl::Currency ValorPrincipal, ValorFCP, AtualizacaoMonetaria, AtualizacaoMonetariaFCP, Juros,
      JurosFCP, Multa, MultaFCP;
  std::string RepresentacaoNumerica, CodigoBarras;
  int QtdeVias = 0;
  std::string NumeroControle, IdentificadorGuia;
  int GuiaGeradaContingencia = 0;
  std::string Reservado;
  TInfoCabec InfoCabec;
  std::string tipoGnre;
  rtl::Currency ValorICMS, ValorFECP, TotalFECP, MultaICMS, MultaFECP, JurosICMS, JurosFECP,
      AtualMonetICMS, AtualMonetFECP, ValorPrincICMS, valorGNRE;
  std::string qrcodePayload;
  TDadosPagamento dadosPagamento;
  // The portal's reasons for refusing the guide, "code - text" each, joined by "; ".
  std::string MotivosRejeicao;
};

}  // namespace gnre
