// TNFSe: the model of one RPS of the older NFS-e component and of the NFS-e the municipality
// issued from it (issuer, taker, intermediary, service with its values, items and
// deductions, construction work, payment, carrier, and what the answers add: number,
// verification code, protocol, cancellation), plus the small identification, cancellation
// and lote records that the answers share. Plain structs: every group is owned by value and
// present from construction, every list is an rtl::TOwnedCollection whose Items(i) outside
// 0..Count()-1 raises rtl::EArgumentOutOfRangeException (the model's only error). Money is
// rtl::Currency, rates and tax burdens double, dates TDateTime (0 = none). A new record has
// zero numbers, empty texts and the first value of each enumeration unless a default says
// otherwise; note that this makes an unset yes/no field snSim and an unset IssRetido
// stRetencao. Copying copies everything. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfse_legacy {

using rtl::Currency;
using rtl::TDateTime;

// --- Identification and answer records ---------------------------------------------------

struct TInfID {
  std::string ID;
};

struct TIdentificacaoRps {
  std::string Numero;
  std::string Serie;
  TnfseTipoRPS Tipo = trRPS;
};

struct TIdentificacaoNfse {
  std::string Numero;
  std::string Cnpj;
  std::string InscricaoMunicipal;
  std::string CodigoMunicipio;
};

struct TValoresNfse {
  Currency BaseCalculo;
  double Aliquota = 0;
  Currency ValorIss;
  Currency ValorLiquidoNfse;
};

struct TPedidoCancelamento {
  TInfID InfID;
  TIdentificacaoNfse IdentificacaoNfse;
  std::string CodigoCancelamento;
};

struct TConfirmacaoCancelamento {
  TInfID InfID;
  TPedidoCancelamento Pedido;
  TDateTime DataHora = 0;
};

struct TSubstituicaoNfse {
  TInfID InfID;
  std::string NfseSubstituidora;
};

// The RPS an answer message names.
struct TMsgRetornoIdentificacaoRps {
  std::string Numero;
  std::string Serie;
  TnfseTipoRPS Tipo = trRPS;
};

struct TInformacoesLote {
  std::string NumeroLote;
  std::string InscricaoPrestador;
  std::string CPFCNPJRemetente;
  TDateTime DataEnvioLote = 0;
  int QtdNotasProcessadas = 0;
  int TempoProcessamento = 0;
  Currency ValorTotalServico;
};

// An NFS-e paired with its RPS in an answer.
struct TChaveNFeRPS {
  std::string InscricaoPrestador;
  std::string Numero;
  std::string CodigoVerificacao;
  std::string Link;
  std::string SerieRPS;
  std::string NumeroRPS;
};

// --- Service ------------------------------------------------------------------------------

struct TValores {
  Currency ValorServicos;
  Currency ValorDeducoes;
  Currency ValorPis;
  Currency ValorCofins;
  Currency ValorInss;
  Currency ValorIr;
  Currency ValorCsll;
  TnfseSituacaoTributaria IssRetido = stNormal;
  Currency ValorIss;
  Currency OutrasRetencoes;
  Currency BaseCalculo;
  double Aliquota = 0;  // the ISS rate
  Currency AliquotaSN;
  Currency AliquotaPis;
  Currency AliquotaCofins;
  Currency AliquotaInss;
  Currency AliquotaIr;
  Currency AliquotaCsll;
  Currency OutrosDescontos;
  Currency ValorLiquidoNfse;
  Currency ValorIssRetido;
  Currency DescontoCondicionado;
  Currency DescontoIncondicionado;
  std::string JustificativaDeducao;
  Currency valorOutrasRetencoes;
  std::string DescricaoOutrasRetencoes;
  Currency ValorRepasse;
  Currency ValorDespesasNaoTributaveis;
  Currency ValorTotalRecebido;
  Currency ValorTotalTributos;
};

struct TItemServicoCollectionItem {
  std::string Codigo;
  std::string Descricao;
  Currency Quantidade;
  Currency ValorUnitario;
  Currency ValorTotal;
  Currency ValorServicos;
  Currency ValorDeducoes;
  Currency ValorIss;
  double Aliquota = 0;
  Currency BaseCalculo;
  Currency DescontoCondicionado;
  Currency DescontoIncondicionado;
  std::string Discriminacao;
  TnfseSimNao Tributavel = snSim;
  Currency ValorPis;
  Currency ValorCofins;
  Currency ValorInss;
  Currency ValorIr;
  Currency ValorCsll;
  Currency QuantidadeDiaria;
  Currency ValorTaxaTurismo;
  std::string CodServ;
  std::string CodLCServ;  // item code of the LC 116 list
  std::string Unidade = "UN";
  Currency AlicotaISSST;
  Currency ValorISSST;
  Currency vDed;
  Currency vBCINSS;
  Currency pRetINSS;
  Currency vRed;
  Currency vBCRetIR;
  Currency pRetIR;
  Currency vBCCOFINS;
  Currency pRetCOFINS;
  Currency vBCCSLL;
  Currency pRetCSLL;
  Currency vBCPISPASEP;
  Currency pRetPISPASEP;
  TUnidade TipoUnidade = tuHora;
  std::string ItemListaServico;
};
using TItemServicoCollection = rtl::TOwnedCollection<TItemServicoCollectionItem>;

struct TDeducaoCollectionItem {
  TnfseDeducaoPor DeducaoPor = dpNenhum;
  TnfseTipoDeducao TipoDeducao = tdNenhum;
  std::string CpfCnpjReferencia;
  std::string NumeroNFReferencia;
  Currency ValorTotalReferencia;
  Currency PercentualDeduzir;
  Currency ValorDeduzir;
};
using TDeducaoCollection = rtl::TOwnedCollection<TDeducaoCollectionItem>;

struct TDadosServico {
  TValores Valores;
  std::string ItemListaServico;  // as written on the document ("01.07")
  std::string CodigoCnae;
  std::string CodigoTributacaoMunicipio;
  std::string xCodigoTributacaoMunicipio;
  std::string Discriminacao;
  std::string CodigoMunicipio;  // IBGE code of the place of service
  int CodigoPais = 0;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  int MunicipioIncidencia = 0;
  std::string NumeroProcesso;
  std::string xItemListaServico;  // description of ItemListaServico
  TItemServicoCollection ItemServico;
  TnfseResponsavelRetencao ResponsavelRetencao = ptTomador;
  std::string Descricao;
  TDeducaoCollection Deducao;
  TOperacao Operacao = toSemDeducao;
  TTributacao Tributacao = ttIsentaISS;
  std::string UFPrestacao;
  Currency ValorCargaTributaria;
  Currency PercentualCargaTributaria;
  std::string FonteCargaTributaria;
};

// --- Parties ------------------------------------------------------------------------------

struct TEndereco {
  bool EnderecoInformado = false;
  std::string TipoLogradouro;
  std::string Endereco;
  std::string Numero;
  std::string Complemento;
  std::string TipoBairro;
  std::string Bairro;
  std::string CodigoMunicipio;  // IBGE code
  std::string UF;
  std::string CEP;
  std::string xMunicipio;
  int CodigoPais = 0;
  std::string xPais;
};

struct TContato {
  std::string Telefone;
  std::string Email;
  std::string DDD;
  std::string TipoTelefone;
};

// The issuer as the RPS identifies it. Token, Senha, FraseSecreta, ChaveAcesso, Usuario,
// Key, Auth and RequestId are access data some providers want inside their RPS.
struct TIdentificacaoPrestador {
  std::string Cnpj;
  std::string InscricaoMunicipal;
  std::string Token;
  std::string Senha;
  std::string FraseSecreta;
  int cUF = 0;
  std::string InscricaoEstadual;
  std::string ChaveAcesso;
  int Usuario = 0;
  std::string CNPJ_Prefeitura;
  Currency ValorReceitaBruta;
  TDateTime DataInicioAtividade = 0;
  std::string crc;
  std::string crc_estado;
  std::string RazaoSocial;
  std::string Fantasia;
  TEndereco Endereco;
  std::string Telefone;
  std::string Email;
  std::string Key;
  std::string Auth;
  std::string RequestId;
  int Resposta = 0;
};

// The issuer's full data; its identification keeps an address of its own.
struct TDadosPrestador {
  TIdentificacaoPrestador IdentificacaoPrestador;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
};

struct TIdentificacaoTomador {
  std::string CpfCnpj;
  std::string InscricaoMunicipal;
  std::string InscricaoEstadual;
  std::string DocTomadorEstrangeiro;
  std::string Tipo;
};

struct TDadosTomador {
  TIdentificacaoTomador IdentificacaoTomador;
  std::string RazaoSocial;
  TEndereco Endereco;
  TContato Contato;
  TnfseSimNao AtualizaTomador = snSim;
  TnfseSimNao TomadorExterior = snSim;
  std::string NifTomador;
};

struct TIdentificacaoIntermediarioServico {
  std::string RazaoSocial;
  std::string CpfCnpj;
  std::string InscricaoMunicipal;
  TnfseSituacaoTributaria IssRetido = stRetencao;  // nothing sets it
  std::string EMail;
};

struct TIdentificacaoOrgaoGerador {
  std::string CodigoMunicipio;
  std::string Uf;
};

struct TDadosConstrucaoCivil {
  std::string CodigoObra;
  std::string Art;
  std::string LogradouroObra;
  std::string ComplementoObra;
  std::string NumeroObra;
  std::string BairroObra;
  std::string CEPObra;
  std::string CodigoMunicipioObra;
  std::string UFObra;
  int CodigoPaisObra = 0;
  std::string xPaisObra;
  std::string nCei;
  std::string nProj;
  std::string nMatri;
  std::string nNumeroEncapsulamento;
};

// --- Payment, carrier and the other lists -------------------------------------------------

struct TParcelasCollectionItem {
  TnfseCondicaoPagamento Condicao = cpAVista;
  int Parcela = 0;
  TDateTime DataVencimento = 0;
  Currency Valor;
};
using TParcelasCollection = rtl::TOwnedCollection<TParcelasCollectionItem>;

struct TCondicaoPagamento {
  TnfseCondicaoPagamento Condicao = cpAVista;
  int QtdParcela = 0;
  TParcelasCollection Parcelas;
};

struct TemailCollectionItem {
  std::string emailCC;
};
using TemailCollection = rtl::TOwnedCollection<TemailCollectionItem>;

struct TDadosTransportadora {
  std::string xNomeTrans;
  std::string xCpfCnpjTrans;
  std::string xInscEstTrans;
  std::string xPlacaTrans;
  std::string xEndTrans;
  int cMunTrans = 0;
  std::string xMunTrans;
  std::string xUFTrans;
  int cPaisTrans = 0;
  std::string xPaisTrans;
  TnfseFrete vTipoFreteTrans = tfPrestador;
};

struct TDespesaCollectionItem {
  std::string nItemDesp;
  std::string xDesp;
  TDateTime dDesp = 0;
  Currency vDesp;
};
using TDespesaCollection = rtl::TOwnedCollection<TDespesaCollectionItem>;

struct TAssinaComChaveParamsCollectionItem {
  std::string Param;
  std::string Conteudo;
};
using TAssinaComChaveParamsCollection = rtl::TOwnedCollection<TAssinaComChaveParamsCollectionItem>;

struct TQuartoCollectionItem {
  int CodigoInternoQuarto = 0;
  int QtdHospedes = 0;
  TDateTime CheckIn = 0;
  int QtdDiarias = 0;
  Currency ValorDiaria;
};
using TQuartoCollection = rtl::TOwnedCollection<TQuartoCollectionItem>;

// --- The note -----------------------------------------------------------------------------

struct TNFSe {
  TNFSe();
  ~TNFSe();
  TNFSe(const TNFSe&);
  TNFSe& operator=(const TNFSe&);
  TNFSe(TNFSe&&) noexcept;
  TNFSe& operator=(TNFSe&&) noexcept;

  std::string NomeArq;
  TInfID InfID;
  TIdentificacaoRps IdentificacaoRps;
  TDateTime DataEmissao = 0;
  TDateTime DataEmissaoRps = 0;
  TDateTime HoraEmissaoRps = 0;
  TnfseNaturezaOperacao NaturezaOperacao = no1;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
  TnfseSimNao OptanteSimplesNacional = snNao;
  TnfseSimNao OptanteMEISimei = snNao;
  TDateTime DataOptanteSimplesNacional = 0;
  // So spelt (not "Logradouro...").
  TnfseLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = llpTomador;
  TnfseSimNao IncentivadorCultural = snNao;
  TnfseSimNao Producao = snSim;
  TnfseStatusRPS Status = srNormal;
  TIdentificacaoRps RpsSubstituido;
  std::string SeriePrestacao;
  TDadosServico Servico;
  TQuartoCollection Quartos;
  TIdentificacaoPrestador Prestador;
  TDadosTomador Tomador;
  TIdentificacaoIntermediarioServico IntermediarioServico;
  TDadosConstrucaoCivil ConstrucaoCivil;
  TnfseSimNao DeducaoMateriais = snSim;
  TCondicaoPagamento CondicaoPagamento;
  std::string Numero;
  std::string CodigoVerificacao;
  std::string Competencia;
  std::string NfseSubstituida;
  std::string OutrasInformacoes;
  std::string InformacoesComplementares;
  Currency ValorCredito;
  TDadosPrestador PrestadorServico;
  TIdentificacaoOrgaoGerador OrgaoGerador;
  TValoresNfse ValoresNfse;
  std::string Autenticador;
  std::string Link;
  std::string NumeroLote;
  std::string Protocolo;
  TDateTime dhRecebimento = 0;
  std::string Situacao;
  std::string XML;
  TConfirmacaoCancelamento NfseCancelamento;
  std::string NfseSubstituidora;
  std::string MotivoCancelamento;
  std::string ChaveNFSe;
  TnfseTEmissao TipoEmissao = teNormalNFSe;
  TnfseTEmpreitadaGlobal EmpreitadaGlobal = EgOutros;
  std::string ModeloNFSe = "55";
  TnfseSimNao Cancelada = snNao;
  TnfseCanhoto Canhoto = tcNenhum;
  TDadosTransportadora Transportadora;
  TDespesaCollection Despesa;
  std::string TipoRecolhimento;
  TemailCollection email;
  TnfseTTributacaoRPS TipoTributacaoRPS = ttTribnoMun;
  TAssinaComChaveParamsCollection AssinaComChaveParams;
  int id_sis_legado = 0;
  std::string Assinatura;  // the RPS signature text of the layouts that carry one
  TnfseRegRec RegRec = regNenhum;
  TnfseFrmRec FrmRec = frmNenhum;
  double PercentualCargaTributaria = 0;
  double ValorCargaTributaria = 0;
  double PercentualCargaTributariaMunicipal = 0;
  double ValorCargaTributariaMunicipal = 0;
  double PercentualCargaTributariaEstadual = 0;
  double ValorCargaTributariaEstadual = 0;
};

}  // namespace nfse_legacy
