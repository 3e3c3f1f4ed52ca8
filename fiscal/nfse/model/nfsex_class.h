// TNFSe, the in-memory form of one service note in every shape the NFS-e layer handles: the
// RPS the taxpayer sends, the DPS of the national layout and the NFS-e a municipality or the
// national environment returns (also its mirror). It is the superset of every layout: each
// writer and reader uses the fields its layout knows and leaves the rest alone.
//
// Plain data: parts are members (owned, never replaced) and lists own their items. A new
// object has empty texts, zero numbers and dates (0 is "no date"), false flags and every
// enumeration at its first value, except where a member says otherwise. Types follow the
// layouts: texts are UTF-8, amounts are reais as double, rates are percentages (5 is 5 %).
// Not thread-safe; a note belongs to the thread of its list.
#pragma once

#include <string>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/model/nfsex_ibscbs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace nfse {

// ---- Identification and parties ---------------------------------------------------------------

struct TInfID {
  std::string ID;
};

struct TIdentificacaoRps {
  std::string Numero;
  std::string Serie;
  TTipoRPS Tipo = trRPS;
};

struct TIdentificacaoNfse {
  std::string Numero;
  std::string Cnpj;
  std::string InscricaoMunicipal;
  std::string CodigoMunicipio;
};

struct TIdentificacao {
  // CPF (11 digits) or CNPJ (14 characters); Cnpj() is another name for it.
  std::string CpfCnpj;
  std::string InscricaoMunicipal;
  std::string InscricaoEstadual;
  std::string DocEstrangeiro;
  TTipoPessoa Tipo = tpPFNaoIdentificada;
  std::string Nif;
  std::string CAEPF;
  TNaoNIF cNaoNIF = tnnNaoInformado;

  const std::string& Cnpj() const { return CpfCnpj; }
  void SetCnpj(const std::string& valor) { CpfCnpj = valor; }
};

struct TEndereco {
  TnfseSimNaoOpc EnderecoInformado = snoSim;
  std::string TipoLogradouro;
  std::string Endereco;
  std::string Numero;
  std::string Complemento;
  std::string TipoBairro;
  std::string Bairro;
  std::string CodigoMunicipio;  // 7-digit IBGE code
  std::string UF;
  std::string CEP;
  std::string xMunicipio;
  int CodigoPais = 0;
  std::string xPais;
  std::string PontoReferencia;
};

struct TContato {
  std::string Telefone;
  std::string Email;
  std::string DDD;
  std::string TipoTelefone;
  std::string xSite;
};

struct TDadosPessoa {
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
};

struct TDadosPrestador {
  TIdentificacao IdentificacaoPrestador;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
  int cUF = 0;
  std::string crc;
  std::string crc_estado;
  double ValorReceitaBruta = 0;
  std::string Anexo;
  rtl::TDateTime DataInicioAtividade = 0;
};

struct TDadosTomador {
  TIdentificacao IdentificacaoTomador;
  std::string RazaoSocial;
  std::string NomeFantasia;
  TEndereco Endereco;
  TContato Contato;
  TnfseSimNao AtualizaTomador = snSim;
  TnfseSimNao TomadorExterior = snNao;
  TnfseSimNao TomadorSubstitutoTributario = snSim;
  TnfseSimNao aoConsumidor = snNao;
};

struct TDadosIntermediario {
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  TnfseSituacaoTributaria IssRetido = stRetencao;
  TEndereco Endereco;
  TContato Contato;
  std::string CodigoMunicipio;
};

// The supplier of a deduction document.
struct TInfoPessoa {
  TIdentificacao Identificacao;
  std::string RazaoSocial;
  TEndereco Endereco;
  TContato Contato;
};

struct TIdentificacaoOrgaoGerador {
  std::string CodigoMunicipio;
  std::string Uf;
};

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

// ---- Service items ----------------------------------------------------------------------------

struct TDadosDeducao {
  TTipoDeducao TipoDeducao = tdNenhum;
  std::string CpfCnpj;
  std::string NumeroNotaFiscalReferencia;
  double ValorTotalNotaFiscal = 0;
  double PercentualADeduzir = 0;
  double ValorADeduzir = 0;
  TDeducaoPor DeducaoPor = dpNenhum;
};

struct TDadosProfissionalParceiro {
  TIdentificacao IdentificacaoParceiro;
  std::string RazaoSocial;
  double PercentualProfissionalParceiro = 0;
};

struct TItemServicoCollectionItem {
  std::string CodServ;
  std::string CodLCServ;
  std::string ItemListaServico;
  std::string xItemListaServico;
  std::string Descricao;
  std::string Unidade = "UN";
  TUnidade TipoUnidade = tuHora;
  double Quantidade = 0;
  double ValorUnitario = 0;
  double ValorTotal = 0;
  double BaseCalculo = 0;
  double AliqDeducoes = 0;
  double ValorDeducoes = 0;
  std::string xJustDeducao;
  double DescontoCondicionado = 0;
  double DescontoIncondicionado = 0;
  double QtdeDiaria = 0;
  double ValorTaxaTurismo = 0;
  double AliqReducao = 0;
  double ValorReducao = 0;
  double Aliquota = 0;
  double ValorISS = 0;
  double ValorISSRetido = 0;
  double ValorPisRetido = 0;
  double ValorCofinsRetido = 0;
  double ValorInssRetido = 0;
  double ValorIrRetido = 0;
  double ValorCsllRetido = 0;
  double ValorCppRetido = 0;
  double AliqISSST = 0;
  double ValorISSST = 0;
  double ValorBCCSLL = 0;
  double AliqRetCSLL = 0;
  TnfseSimNao RetidoCSLL = snSim;
  double ValorCSLL = 0;
  double ValorBCPIS = 0;
  double AliqRetPIS = 0;
  TnfseSimNao RetidoPIS = snSim;
  double ValorPIS = 0;
  double ValorBCCOFINS = 0;
  double AliqRetCOFINS = 0;
  TnfseSimNao RetidoCOFINS = snSim;
  double ValorCOFINS = 0;
  double ValorBCINSS = 0;
  double AliqRetINSS = 0;
  TnfseSimNao RetidoINSS = snSim;
  double ValorINSS = 0;
  double ValorBCRetIRRF = 0;
  double AliqRetIRRF = 0;
  TnfseSimNao RetidoIRRF = snSim;
  double ValorIRRF = 0;
  double ValorBCCPP = 0;
  double AliqRetCPP = 0;
  TnfseSimNao RetidoCPP = snSim;
  double ValorCPP = 0;
  TnfseSimNao Tributavel = snSim;
  std::string CodigoCnae;
  TDadosDeducao DadosDeducao;
  TnfseSimNao TribMunPrestador = snSim;
  std::string CodMunPrestacao;
  std::string xMunPrestacao;
  int SituacaoTributaria = 0;
  std::string CodCNO;
  double ValorTributavel = 0;
  TDadosProfissionalParceiro DadosProfissionalParceiro;
  double AliqIBS = 0;
  double AliqCBS = 0;
  std::string idCnae;
  double totalAproxTribServ = 0;
  int CodigoMunicipio = 0;
  int CodigoPais = 0;
  std::string CodigoTributacaoMunicipio;
  std::string CodigoNBS;
  std::string xNBS;
  std::string CodigoInterContr;
  TnfseResponsavelRetencao ResponsavelRetencao = rtTomador;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  int MunicipioIncidencia = 0;
  std::string xMunicipioIncidencia;
  std::string NumeroProcesso;
  std::string InfAdicional;
  std::string CodigoServicoNacional;
  TEndereco Endereco;
  std::string CodigoTributacaoNacional;
  double ValorRecebido = 0;
  std::string xCodigoTributacaoMunicipio;
  std::string IdentifNaoExigibilidade;
  TTipoLancamento TipoLancamento = tlDevidoNoMunicPrestador;
  TOperacao Operacao = toSemDeducao;
  TTributacao Tributacao = ttIsentaISS;
  std::string CFPS;
  double ValorCargaTributaria = 0;
  double PercentualCargaTributaria = 0;
  std::string FonteCargaTributaria;
  bool PrestadoEmViasPublicas = false;
  TLocalPrestacao LocalPrestacao = lpMunicipio;
  std::string xFormaPagamento;
  std::string cClassTrib;
  std::string INDOP;
  TnfseSituacaoTributaria IssRetido = stRetencao;
  double OutrasRetencoes = 0;
  std::string DescricaoOutrasRetencoes;
  double OutrosDescontos = 0;
  double ValorRepasse = 0;
  double AliquotaSN = 0;
  double ValorTotalNotaFiscal = 0;
  double ValorLiquidoNfse = 0;
  double IrrfIndenizacao = 0;
  double RetencoesFederais = 0;
  double ValorIPI = 0;
  double ValorInicialCobrado = 0;
  double ValorFinalCobrado = 0;
  std::string xCNAE;
  std::string CodigoNCM;
};
using TItemServicoCollection = rtl::TOwnedCollection<TItemServicoCollectionItem>;

struct TDeducaoCollectionItem {
  TDeducaoPor DeducaoPor = dpNenhum;
  TTipoDeducao TipoDeducao = tdNenhum;
  std::string CpfCnpjReferencia;
  std::string NumeroNFReferencia;
  double ValorTotalReferencia = 0;
  double PercentualDeduzir = 0;
  double ValorDeduzir = 0;
};
using TDeducaoCollection = rtl::TOwnedCollection<TDeducaoCollectionItem>;

struct TImpostoCollectionItem {
  int Codigo = 0;
  std::string Descricao;
  double Aliquota = 0;
  double Valor = 0;
};
using TImpostoCollection = rtl::TOwnedCollection<TImpostoCollectionItem>;

struct TComExterior {
  TmdPrestacao mdPrestacao = mpDesconhecido;
  TvincPrest vincPrest = vpSemVinculo;
  int tpMoeda = 0;  // BACEN currency code
  double vServMoeda = 0;
  TmecAFComexP mecAFComexP = mapsDesconhecido;
  TmecAFComexT mecAFComexT = matsDesconhecido;
  TMovTempBens movTempBens = mtDesconhecido;
  std::string nDI;
  std::string nRE;
  int mdic = 0;
};

struct TLocacao {
  Tcateg categ = cLocacao;
  Tobjeto objeto = oFerrovia;
  std::string extensao;
  int nPostes = 0;
};

struct TEvento {
  std::string xNome;
  rtl::TDateTime dtIni = 0;
  rtl::TDateTime dtFim = 0;
  std::string idAtvEvt;
  TEndereco Endereco;
  int infoatividadeeventoopcao = 0;
};

struct TExplRod {
  TcategVeic categVeic = cvDesconhecido;
  int nEixos = 0;
  Trodagem rodagem = trSimples;
  std::string sentido;
  std::string placa;
  std::string codAcessoPed;
  std::string codContrato;
};

struct TgItemPedCollectionItem {
  std::string xItemPed;
};
using TgItemPedCollection = rtl::TOwnedCollection<TgItemPedCollectionItem>;

struct TinfoCompl {
  std::string idDocTec;
  std::string docRef;
  std::string xPed;
  TgItemPedCollection gItemPed;
  std::string xInfComp;
};

// ---- Values ---------------------------------------------------------------------------------

struct TNFSeMun {
  std::string cMunNFSeMun;
  std::string nNFSeMun;
  std::string cVerifNFSeMun;
};

struct TNFNFS {
  std::string nNFS;
  std::string modNFS;
  std::string serieNFS;
};

// One document of deductions and reductions (national layout).
struct TDocDeducaoCollectionItem {
  std::string chNFSe;
  std::string chNFe;
  TNFSeMun NFSeMun;
  TNFNFS NFNFS;
  std::string nDocFisc;
  std::string nDoc;
  TtpDedRed tpDedRed = drAlimentacao;
  std::string xDescOutDed;
  rtl::TDateTime dtEmiDoc = 0;
  double vDedutivelRedutivel = 0;
  double vDeducaoReducao = 0;
  TInfoPessoa fornec;
};
using TDocDeducaoCollection = rtl::TOwnedCollection<TDocDeducaoCollectionItem>;

struct TtribMun {
  TtribISSQN tribISSQN = tiOperacaoTributavel;
  int cPaisResult = 0;
  TtpBM tpBM = tbNenhum;
  std::string nBM;
  double vRedBCBM = 0;
  double pRedBCBM = 0;
  TtpSusp tpSusp = tsNenhum;
  std::string nProcesso;
  TtpImunidade tpImunidade = timNenhum;
  double pAliq = 0;
  TtpRetISSQN tpRetISSQN = trNaoRetido;
};

struct TtribFed {
  TCST CST = cstVazio;
  double vBCPisCofins = 0;
  double pAliqPis = 0;
  double pAliqCofins = 0;
  double vPis = 0;
  double vCofins = 0;
  TtpRetPisCofins tpRetPisCofins = trpiscofinscsllNaoRetido;
  double vRetCP = 0;
  double vRetIRRF = 0;
  double vRetCSLL = 0;
  double vBCPCP = 0;
  double vBCPIRRF = 0;
  double vBCCSLL = 0;
};

struct TtotTrib {
  double vTotTribFed = 0;
  double vTotTribEst = 0;
  double vTotTribMun = 0;
  double pTotTribFed = 0;
  double pTotTribEst = 0;
  double pTotTribMun = 0;
  TindTotTrib indTotTrib = indSim;
  double pTotTribSN = 0;
};

struct TValores {
  double ValorServicos = 0;
  double ValorDeducoes = 0;
  double ValorPis = 0;
  double ValorCofins = 0;
  double ValorInss = 0;
  double ValorIr = 0;
  double ValorCsll = 0;
  double ValorCpp = 0;
  TnfseSituacaoTributaria IssRetido = stNormal;
  double ValorIss = 0;
  double OutrasRetencoes = 0;
  double BaseCalculo = 0;
  double Aliquota = 0;
  double AliquotaSN = 0;
  double AliquotaPis = 0;
  double AliquotaCofins = 0;
  double AliquotaInss = 0;
  double AliquotaIr = 0;
  double AliquotaCsll = 0;
  double AliquotaCpp = 0;
  double OutrosDescontos = 0;
  double ValorLiquidoNfse = 0;
  double ValorIssRetido = 0;
  double DescontoCondicionado = 0;
  double DescontoIncondicionado = 0;
  std::string JustificativaDeducao;
  std::string dsImpostos;
  double valorOutrasRetencoes = 0;
  std::string DescricaoOutrasRetencoes;
  double ValorRepasse = 0;
  double ValorDespesasNaoTributaveis = 0;
  double ValorTotalRecebido = 0;
  double ValorTotalTributos = 0;
  double IrrfIndenizacao = 0;
  TnfseSimNao RetidoPis = snSim;
  TnfseSimNao RetidoCofins = snSim;
  TnfseSimNao RetidoInss = snSim;
  TnfseSimNao RetidoIr = snSim;
  TnfseSimNao RetidoCsll = snSim;
  TnfseSimNao RetidoCpp = snSim;
  double QtdeDiaria = 0;
  double ValorTaxaTurismo = 0;
  double ValorRecebido = 0;
  double AliquotaDeducoes = 0;
  TDocDeducaoCollection DocDeducao;
  TtribMun tribMun;
  TtribFed tribFed;
  TtotTrib totTrib;
  TTipoDeducao TipoDeducao = tdNenhum;
  double RetencoesFederais = 0;
  double ValorTotalNotaFiscal = 0;
  double totalAproxTrib = 0;
  double ValorMulta = 0;
  double ValorJuros = 0;
  double ValorIPI = 0;
  double ValorInicialCobrado = 0;
  double ValorFinalCobrado = 0;
  std::string UnidadeServico;
  TCSTPis CSTPis = cstPisVazio;
  TtpRetPisCofins tpRetPisCofins = trpcNaoRetido;
  double BaseCalculoPisCofins = 0;
};

// Values as the municipality computed them (TNFSe::ValoresNfse and TinfNFSe::valores).
struct TValoresNfse {
  double BaseCalculo = 0;
  double Aliquota = 0;
  double ValorIss = 0;
  double ValorLiquidoNfse = 0;
  double vCalcDR = 0;
  std::string tpBM;
  double vCalcBM = 0;
  double vTotalRet = 0;
};

struct TDadosServico {
  TValores Valores;
  std::string ItemListaServico;
  std::string CodigoCnae;
  std::string CodigoTributacaoMunicipio;
  std::string xCodigoTributacaoMunicipio;
  std::string Discriminacao;
  std::string CodigoMunicipio;
  std::string MunicipioPrestacaoServico;
  int CodigoPais = 0;
  std::string xPais;
  TnfseExigibilidadeISS ExigibilidadeISS = exiExigivel;
  std::string IdentifNaoExigibilidade;
  int MunicipioIncidencia = 0;
  std::string NumeroProcesso;
  std::string xItemListaServico;
  TItemServicoCollection ItemServico;
  TnfseResponsavelRetencao ResponsavelRetencao = rtTomador;
  std::string Descricao;
  std::string xMunicipioIncidencia;
  TDeducaoCollection Deducao;
  TOperacao Operacao = toSemDeducao;
  TTributacao Tributacao = ttIsentaISS;
  std::string UFPrestacao;
  double ValorCargaTributaria = 0;
  double PercentualCargaTributaria = 0;
  std::string FonteCargaTributaria;
  double ValorTotalRecebido = 0;
  std::string CodigoNCM;
  bool PrestadoEmViasPublicas = false;
  TLocalPrestacao LocalPrestacao = lpMunicipio;
  TTipoLancamento TipoLancamento = tlDevidoNoMunicPrestador;
  std::string CodigoNBS;
  std::string CodigoInterContr;
  TComExterior comExt;
  TLocacao Locacao;
  TEvento Evento;
  TExplRod ExplRod;
  TinfoCompl infoCompl;
  TImpostoCollection Imposto;
  std::string CFPS;
  TEndereco Endereco;
  std::string InfAdicional;
  std::string xFormaPagamento;
  std::string cClassTrib;
  std::string INDOP;
  std::string CodigoServicoNacional;
  int CodigoMunicipioLocalPrestacao = 0;
  std::string xPed;
  std::string nItemPed;
  std::string CodigoAnexoCnae;
  std::string CodigoTributacaoNacional;
};

// ---- Construction, payment, cancellation and the small lists -----------------------------------

struct TDadosConstrucaoCivil {
  std::string CodigoObra;
  std::string Art;
  TEndereco Endereco;
  std::string nCei;
  std::string nProj;
  std::string nMatri;
  std::string nNumeroEncapsulamento;
  std::string inscImobFisc;
  int Tipo = 0;
  TnfseSimNao ReformaCivil = snSim;
  std::string LocalConstrucao;
  int Cib = 0;
  rtl::TDateTime DataInicio = 0;
  int infobrasopcao = 0;
};

struct TParcelasCollectionItem {
  TnfseCondicaoPagamento Condicao = cpAVista;
  std::string Parcela;
  rtl::TDateTime DataVencimento = 0;
  double Valor = 0;
};
using TParcelasCollection = rtl::TOwnedCollection<TParcelasCollectionItem>;

struct TCondicaoPagamento {
  TnfseCondicaoPagamento Condicao = cpAVista;
  int QtdParcela = 0;
  TParcelasCollection Parcelas;
  rtl::TDateTime DataCriacao = 0;
  rtl::TDateTime DataVencimento = 0;
  std::string InstrucaoPagamento;
  int CodigoVencimento = 0;
};

struct TPedidoCancelamento {
  TInfID InfID;
  TIdentificacaoNfse IdentificacaoNfse;
  std::string CodigoCancelamento;
};

struct TConfirmacaoCancelamento {
  std::string ID;
  TInfID InfID;
  TPedidoCancelamento Pedido;
  bool Sucesso = false;
  rtl::TDateTime DataHora = 0;
};

struct TSubstituicao {
  std::string chSubstda;
  TcMotivo cMotivo = cmDesenquadramento;
  std::string xMotivo;
};

struct TemailCollectionItem {
  std::string emailCC;
};
using TemailCollection = rtl::TOwnedCollection<TemailCollectionItem>;

struct TDespesaCollectionItem {
  std::string nItemDesp;
  std::string xDesp;
  rtl::TDateTime dDesp = 0;
  double vDesp = 0;
};
using TDespesaCollection = rtl::TOwnedCollection<TDespesaCollectionItem>;

struct TQuartoCollectionItem {
  int CodigoInternoQuarto = 0;
  int QtdHospedes = 0;
  rtl::TDateTime CheckIn = 0;
  int QtdDiarias = 0;
  double ValorDiaria = 0;
};
using TQuartoCollection = rtl::TOwnedCollection<TQuartoCollectionItem>;

struct TGenericosCollectionItem {
  std::string Titulo;
  std::string Descricao;
};
using TGenericosCollection = rtl::TOwnedCollection<TGenericosCollectionItem>;

// The NFS-e as generated by the national environment.
struct TinfNFSe {
  std::string ID;
  std::string xLocEmi;
  std::string xLocPrestacao;
  std::string nNFSe;
  int cLocIncid = 0;
  std::string xLocIncid;
  std::string xTribNac;
  std::string xTribMun;
  std::string xNBS;
  std::string verAplic;
  TambGer ambGer = agPrefeitura;
  TtpEmis tpEmis = tePadraoNacional;
  TprocEmi procEmi = peWebService;
  int cStat = 0;
  rtl::TDateTime dhProc = 0;
  std::string nDFSe;
  TDadosPessoa emit;
  TValoresNfse valores;
  std::string xOutInf;  // as read: OutrasInformacoes gathers more than this element
  std::string UFLocEmi;
  TIBSCBSNfse IBSCBS;
};

// The inputs of TNFSe::LinkNFSe; callers fill it, and LinkNFSe stores back the values it took
// from the note.
struct TLinkNFSeParam {
  int Ambiente = 0;  // 0 production, any other value homologation
  std::string ProLinkURL;
  std::string HomLinkURL;
  std::string NumNFSe;
  std::string CodVerificacao;
  std::string ChaveAcesso;
  std::string ValorServico;
  std::string CNPJ;
  std::string InscMun;
  std::string xMunicipio;
  std::string ID;
};

// ---- The note ----------------------------------------------------------------------------------

struct TNFSe {
  int Situacao = 0;
  TStatusNFSe SituacaoNfse = snNormal;
  std::string NomeArq;
  TInfID InfID;
  TIdentificacaoRps IdentificacaoRps;
  rtl::TDateTime DataEmissao = 0;
  TnfseNaturezaOperacao NaturezaOperacao = no1;
  TnfseRegimeEspecialTributacao RegimeEspecialTributacao = retNenhum;
  TnfseSimNao OptanteSimplesNacional = snNao;
  TnfseSimNao OptanteMEISimei = snNao;
  rtl::TDateTime DataOptanteSimplesNacional = 0;
  TLogradouroLocalPrestacaoServico LogradouLocalPrestacaoServico = llpTomador;
  TnfseSimNao IncentivadorCultural = snNao;
  TnfseSimNao Producao = snSim;
  TStatusRPS StatusRps = srNormal;
  TIdentificacaoRps RpsSubstituido;
  rtl::TDateTime DataEmissaoRps = 0;
  std::string SeriePrestacao;
  TDadosServico Servico;
  TQuartoCollection Quartos;
  TDadosPrestador Prestador;
  TDadosTomador Tomador;
  TDadosIntermediario Intermediario;
  TDadosConstrucaoCivil ConstrucaoCivil;
  TnfseSimNao DeducaoMateriais = snSim;
  TCondicaoPagamento CondicaoPagamento;
  rtl::TDateTime DataPagamento = 0;
  std::string Numero;
  std::string CodigoVerificacao;
  rtl::TDateTime Competencia = 0;
  std::string NfseSubstituida;
  std::string OutrasInformacoes;
  std::string InformacoesComplementares;
  double ValorCredito = 0;
  TIdentificacaoOrgaoGerador OrgaoGerador;
  TValoresNfse ValoresNfse;
  std::string ChaveAcesso;
  std::string Link;
  std::string NumeroLote;
  std::string DescricaoCodigoTributacaoMunicipio;
  rtl::TDateTime dhRecebimento = 0;
  TConfirmacaoCancelamento NfseCancelamento;
  std::string NfseSubstituidora;
  std::string MotivoCancelamento;
  std::string JustificativaCancelamento;
  std::string CodigoCancelamento;
  std::string IdentificacaoRemessa;
  int cNFSe = 0;
  std::string refNF;
  TTipoEmissao TipoEmissao = teNormalNFSe;
  TEmpreitadaGlobal EmpreitadaGlobal = EgOutros;
  std::string ModeloNFSe;
  TnfseCanhoto Canhoto = tcNenhum;
  TDadosTransportadora Transportadora;
  TDespesaCollection Despesa;
  TnfseSimNao infAdicAT = snSim;
  std::string TipoRecolhimento;
  TemailCollection email;
  TTipoTributacaoRPS TipoTributacaoRPS = ttTribnoMun;
  std::string Assinatura;
  TnfseSimNao Transacao = snSim;
  TRegRec RegRec = regNenhum;
  TFrmRec FrmRec = frmNenhum;
  rtl::TDateTime DataFatoGerador = 0;
  double PercentualCargaTributaria = 0;
  double ValorCargaTributaria = 0;
  double PercentualCargaTributariaMunicipal = 0;
  double ValorCargaTributariaMunicipal = 0;
  double PercentualCargaTributariaEstadual = 0;
  double ValorCargaTributariaEstadual = 0;
  int TipoNota = 0;
  std::string SiglaUF;
  int EspecieDocumento = 0;
  int SerieTalonario = 0;
  int FormaPagamento = 0;
  int NumeroParcelas = 0;
  int id_sis_legado = 0;
  TSituacaoTrib SituacaoTrib = tsTributadaNoPrestador;
  TGenericosCollection Genericos;
  std::string verAplic;
  TtpEmit tpEmit = tePrestador;
  TOptanteSN OptanteSN = osnNaoOptante;
  TRegimeApuracaoSN RegimeApuracaoSN = raFederaisMunicipalpeloSN;
  TSubstituicao subst;
  TcMotivoEmisTI cMotivoEmisTI = meNenhum;
  std::string cLocEmi;
  TIBSCBSDPS IBSCBS;
  TinfNFSe infNFSe;
  std::string EqptoRecibo;
  rtl::TDateTime Vencimento = 0;
  TtpXML tpXML = txmlRPS;
  TDadosPrestador Emitente;
  int QtdReg30 = 0;
  double ValReg30 = 0;
  int QtdReg40 = 0;
  int QtdReg50 = 0;

  // Resets the note for reuse (readers call it before reading a document into it): the file
  // name, the RPS type (number and series stay), the dates, the nature, regime, option and
  // status fields, the replaced and replacing numbers, the NFS-e number and code, the
  // emission kind, the lists of items, deductions, instalments, rooms, copies, expenses and
  // generic pairs, verAplic and the Simples Nacional fields. Everything else (parties,
  // values, the IBS/CBS groups) keeps its value until a reader overwrites it.
  void Clear();

  // The note's URL from the template of the parameter's environment (HomLinkURL when
  // Ambiente is not 0). Parameters left empty are first filled from the note and stored back:
  // CodVerificacao, NumNFSe, ChaveAcesso, ValorServico (ValorLiquidoNfse in the general number
  // format of the process settings), CNPJ, InscMun and ID. Placeholders replaced:
  // %CodVerif%, %CodVerifSoAlfanum%, %NumeroNFSe%, %ChaveAcesso%, %ValorServico%, %Cnpj%,
  // %CnpjComMascara%, %InscMunic%, %xMunicipio% (letters and digits, lower case), %ID%, and
  // the first %DataEmissao:<format>% (the emission date, "/" and ":" as separators, an empty
  // format meaning DD/MM/YYYY). No parameter object: "".
  std::string LinkNFSe(TLinkNFSeParam* parametros) const;
};

}  // namespace nfse
