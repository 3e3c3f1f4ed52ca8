// TCIOT: one freight-payment request in memory: the credentials and the chosen operation in
// Integradora, and one group of data per kind of operation; the caller fills the group of
// the operation it wants. Plain data: every group and list is owned by value and present
// from construction; lists are rtl::TOwnedCollection (Items(i) outside 0..Count()-1 raises
// rtl::EArgumentOutOfRangeException). Nothing here validates; the one normalising accessor
// is the plate of a vehicle item. Readers append to the lists and overwrite values: nothing
// clears a TCIOT between uses. Not thread-safe.
#pragma once

#include <string>

#include "fiscal/ciot/conversao_ciot.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"

namespace ciot {

struct TTelefone {
  int OperadoraId = 0;
  int DDD = 0;
  int Numero = 0;
};

struct TTelefones {
  TTelefone Celular, Fixo, Fax;
};

struct TEndereco {
  std::string Rua, Numero, Complemento, Bairro;
  int CodigoMunicipio = 0;
  std::string xMunicipio;
  std::string CEP;  // stored unchanged
  std::string xPais, Uf;
  int PropriedadeTipoId = 0;
  std::string ResideDesde;
};

struct TCartao {
  std::string Numero, NumeroControle, EmpresaNome, EmpresaCNPJ, EmpresaRNTRC;
};

struct TInformacoesBancarias {
  std::string InstituicaoBancaria, Agencia, DigitoAgencia, Conta;
  tpTipoConta TipoConta = tcIndefinido;
  TCartao Cartao;
};

struct TPessoa {
  int CodigoNaIntegradora = 0;
  std::string NomeOuRazaoSocial;
  std::string CpfOuCnpj;  // stored unchanged
  std::string Rg, RgUf;
  int RgEmissorId = 0;
  rtl::TDateTime RgDataEmissao = 0;
  rtl::TDateTime DataNascimento = 0;
  TEndereco Endereco;
  std::string EMail, Sexo;
  TTelefones Telefones;
  std::string RNTRC;
  int MeioPagamentoId = 0;
  std::string ConsumoResponsavelCpf, ConsumoResponsavelNome;
  TInformacoesBancarias InformacoesBancarias;
  bool ResponsavelPeloPagamento = false;
  int NacionalidadeId = 0;
  int NaturalidadeIbge = 0;
  int Escolaridade = 0;
  int Qualificacao = 0;
  int EstadoCivil = 0;
  std::string NomeMae;
  int NumDependentes = 0;
  std::string PISPASEP;
};

struct TMotorista : TPessoa {
  std::string CNH;
  TTelefone Celular;  // the driver's own mobile, apart from Telefones.Celular
};

using TPessoaCollection = rtl::TOwnedCollection<TPessoa>;

struct TObjectBase {
  std::string MatrizCNPJ, FilialCNPJ;
};

struct TMensagemCollectionItem {
  std::string Mensagem;
};
using TMensagemCollection = rtl::TOwnedCollection<TMensagemCollectionItem>;

class TVeiculoCollectionItem {
public:
  const std::string& Placa() const { return placa_; }
  // Drops every " ", "-", "/", "\", "*" and "_"; letters and digits keep case and order.
  void SetPlaca(const std::string& placa);

  std::string RNTRC;
  int NumeroEixos = 0;
  bool SituacaoVeiculo = false;

private:
  std::string placa_;
};
using TVeiculoCollection = rtl::TOwnedCollection<TVeiculoCollectionItem>;

struct TPagamentoCollectionItem {
  std::string IdIntegradora, IdPagamentoCliente;
  rtl::TDateTime DataDeLiberacao = 0;
  double Valor = 0;
  TpTipoPagamento TipoPagamento = TransferenciaBancaria;
  TpTipoCategoriaPagamento Categoria = tcpAdiantamento;
  std::string Documento, IndicadorPagamento, CpfCnpjCreditado;
  int NumeroParcela = 0;
  std::string CodigoPagamento;
  TInformacoesBancarias InformacoesBancarias;
  std::string InformacaoAdicional, TipoChavePix, ValorChavePix, IdentificadorPix;
  std::string CnpjFilialAbastecimento;
};
using TPagamentoCollection = rtl::TOwnedCollection<TPagamentoCollectionItem>;

struct TImpostos {
  double IRRF = 0, SestSenat = 0, INSS = 0, ISSQN = 0, OutrosImpostos = 0;
  std::string DescricaoOutrosImpostos;
};

struct TValoresOT {
  double TotalOperacao = 0, TotalViagem = 0, TotalDeAdiantamento = 0, TotalDeQuitacao = 0;
  double Combustivel = 0, Pedagio = 0, OutrosCreditos = 0;
  std::string JustificativaOutrosCreditos;
  double Seguro = 0, OutrosDebitos = 0;
  std::string JustificativaOutrosDebitos;
};

struct TToleranciaDePerdaDeMercadoria {
  TpTipoProporcao Tipo = tpNenhum;
  double Valor = 0;
};
using TDiferencaFreteMargem = TToleranciaDePerdaDeMercadoria;

struct TDiferencaDeFrete {
  TpDiferencaFrete Tipo = SemDiferenca;
  TpDiferencaFreteBaseCalculo Base = QuantidadeDesembarque;
  TDiferencaFreteMargem Tolerancia, MargemGanho, MargemPerda;
};

struct TNotaFiscalCollectionItem {
  tpTipoDocumentoPamcard TipoDocumentoPamcard = tdpNaoAplicavel;
  std::string ChaveAcesso, Numero, Serie, CnpjEmissor;
  rtl::TDateTime Data = 0;
  double ValorTotal = 0, ValorDaMercadoriaPorUnidade = 0;
  int CodigoNCMNaturezaCarga = 0;
  std::string DescricaoDaMercadoria;
  TpUnidadeDeMedidaDaMercadoria UnidadeDeMedidaDaMercadoria = umIndefinido;
  TpViagemTipoDeCalculo TipoDeCalculo = SemQuebra;
  double ValorDoFretePorUnidadeDeMercadoria = 0;
  double QuantidadeDaMercadoriaNoEmbarque = 0, QuantidadeDaMercadoriaNoDesembarque = 0;
  TToleranciaDePerdaDeMercadoria ToleranciaDePerdaDeMercadoria;
  TDiferencaDeFrete DiferencaDeFrete;
  std::string Especie;
  double Cubagem = 0, Peso = 0;
  TPessoa Remetente, Destinatario, Consignatario;
};
using TNotaFiscalCollection = rtl::TOwnedCollection<TNotaFiscalCollectionItem>;

struct TViagemCollectionItem {
  std::string DocumentoViagem;
  int CodigoMunicipioOrigem = 0, CodigoMunicipioDestino = 0;
  std::string CepOrigem, CepDestino;
  int DistanciaPercorrida = 0;
  double LatitudeOrigem = 0, LongitudeOrigem = 0, LatitudeDestino = 0, LongitudeDestino = 0;
  TValoresOT Valores;
  TpTipoPagamento TipoPagamento = TransferenciaBancaria;
  TInformacoesBancarias InformacoesBancarias;
  TNotaFiscalCollection NotasFiscais;
  int QtdViagens = 0;
};
using TViagemCollection = rtl::TOwnedCollection<TViagemCollectionItem>;

struct TRotaPontoCollectionItem {
  std::string PaisNome, EstadoNome, CidadeNome;
  int CidadeIbge = 0;
  std::string CidadeCep, CidadeLatitude, CidadeLongitude;
  bool EixoSuspenso = false;
  double Km = 0;
};
using TRotaPontosCollection = rtl::TOwnedCollection<TRotaPontoCollectionItem>;

struct TRota {
  int Id = 0, IdCliente = 0;
  std::string Nome;
  std::string OrigemCidadeNome;
  int OrigemCidadeIbge = 0;
  std::string OrigemCidadeLatitude, OrigemCidadeLongitude, OrigemCidadeCep, OrigemEstadoNome,
      OrigemPaisNome;
  bool OrigemEixoSuspenso = false;
  std::string DestinoCidadeNome;
  int DestinoCidadeIbge = 0;
  std::string DestinoCidadeLatitude, DestinoCidadeLongitude, DestinoCidadeCep,
      DestinoEstadoNome, DestinoPaisNome;
  bool DestinoEixoSuspenso = false;
  TRotaPontosCollection Pontos;
  bool ObterPostos = false, ObterUf = false;
};

struct TPedagioPracaCollectionItem {
  int Id = 0, Seq = 0;
  std::string Nome;
  double Km = 0, Valor = 0;
};
using TPedagioPracaCollection = rtl::TOwnedCollection<TPedagioPracaCollectionItem>;

struct TPedagio {
  std::string CartaoNumero, Tag;
  bool IdaVolta = false, ObterPraca = false, ObterRota = false, Roteirizar = false;
  int SolucaoId = 0, StatusId = 0;
  double Valor = 0, ValorCarregado = 0;
  int TagEmissorId = 0, Caminho = 0;
  std::string Protocolo;
  double Km = 0, Qtde = 0;
  std::string TempoPercurso;
  TPedagioPracaCollection Pracas;
};

struct TPostoCollectionItem {
  std::string Bandeira, DocumentoNumero, NomeFantasia;
  TEndereco Endereco;
};
using TPostoCollection = rtl::TOwnedCollection<TPostoCollectionItem>;

struct TFreteItemCollectionItem {
  int Tipo = 0;
  int TarifaQuantidade = 4;
  double Valor = 0;
};
using TFreteItemCollection = rtl::TOwnedCollection<TFreteItemCollectionItem>;

struct TFrete {
  double ValorBruto = 0, ValorBaseApuracao = 0;
  TFreteItemCollection Itens;
};

struct TParcelaCollectionItem {
  rtl::TDateTime Data = 0;
  int EfetivacaoTipo = 0, FavorecidoTipoId = 0;
  std::string NumeroCliente;
  int StatusId = 0, Subtipo = 0;
  double Valor = 0;
};
using TParcelaCollection = rtl::TOwnedCollection<TParcelaCollectionItem>;

struct TDescontoFaixaCollectionItem {
  double Ate = 0, Percentual = 0;
};
using TDescontoFaixaCollection = rtl::TOwnedCollection<TDescontoFaixaCollectionItem>;

struct TQuitacao {
  bool Indicador = false;
  int OrigemPagamento = 0, Prazo = 0;
  bool EntregaRessalva = false;
  int DescontoTipo = 0;
  double DescontoTolerancia = 0;
  TDescontoFaixaCollection DescontoFaixas;
};

// --- Operation groups ---

struct TIntegradora {
  std::string Token, Integrador, Senha, Usuario;
  TCIOTIntegradora Integradora = iNone;
  TpOperacao Operacao = opLogin;
};

struct TGravarProprietario {
  std::string CNPJ;  // stored unchanged
  tpTipoPessoa TipoPessoa = tpIndefinido;
  std::string RazaoSocial, RNTRC;
  TEndereco Endereco;
  TTelefones Telefones;
  TpTipoProprietario Tipo = tpTAC;
  bool TACouEquiparado = false;
  rtl::TDateTime DataValidadeRNTRC = 0;
  bool RNTRCAtivo = false;
};

struct TGravarVeiculo {
  std::string Placa, Renavam, Chassi, RNTRC;  // Placa unchanged here
  int NumeroDeEixos = 0, CodigoMunicipio = 0;
  std::string Marca, Modelo;
  int AnoFabricacao = 0, AnoModelo = 0;
  std::string Cor;
  int Tara = 0, CapacidadeKg = 0, CapacidadeM3 = 0;
  TpTipoRodado TipoRodado = trNaoAplicavel;
  TpTipoCarroceria TipoCarroceria = tcNaoAplicavel;
};

struct TGravarMotorista {
  std::string CPF, Nome, CNH;
  rtl::TDateTime DataNascimento = 0;
  std::string NomeDeSolteiraDaMae;
  TEndereco Endereco;
  TTelefones Telefones;
};

struct TAdicionarOperacao : TObjectBase {
  TpTipoViagem TipoViagem = Indefinido;
  TpTipoPagamento TipoPagamento = TransferenciaBancaria;
  bool EmissaoGratuita = false, BloquearNaoEquiparado = false;
  std::string IdOperacaoCliente;
  rtl::TDateTime DataInicioViagem = 0, DataFimViagem = 0;
  int CodigoNCMNaturezaCarga = 0;
  double PesoCarga = 0;
  tpTipoEmbalagem TipoEmbalagem = teIndefinido;
  TViagemCollection Viagens;
  TImpostos Impostos;
  TPagamentoCollection Pagamentos;
  TPessoa Contratado;
  TMotorista Motorista;
  TPessoa Destinatario, Contratante, Subcontratante, Consignatario, TomadorServico, Remetente,
      ProprietarioCarga;
  TVeiculoCollection Veiculos;
  std::string CodigoIdentificacaoOperacaoPrincipal;
  TMensagemCollection ObservacoesAoTransportador, ObservacoesAoCredenciado;
  TpEntregaDocumentacao EntregaDocumentacao = edNenhum;
  int QuantidadeSaques = 0, QuantidadeTransferencias = 0;
  double ValorSaques = 0, ValorTransferencias = 0;
  int CiotNumero = 0;
  tpTipoCarga CodigoTipoCarga = tpNaoAplicavel;
  bool AltoDesempenho = false;
  TPessoaCollection ContratantesCargaFracionada;
  bool ComposicaoVeicular = false, RetornoVazio = false, DestinacaoComercial = false,
       FreteRetorno = false;
  std::string CepRetorno;
  int DistanciaRetorno = 0;
  TRota Rota;
  std::string VeiculoCategoria, VeiculoCategoriaEixoSuspenso;
  TPedagio Pedagio;
  TPostoCollection Postos;
  TFrete Frete;
  TParcelaCollection Parcelas;
  TQuitacao Quitacao;
  int CargaPerfilId = 0;
  double CargaValorUnitario = 0;
  bool DiferencaFreteCredito = false, DiferencaFreteDebito = false;
  double DiferencaFreteTarifaMotorista = 0;
  std::string ComprovacaoObservacao;
  TPessoa CiotEmissor;
  int ContratacaoTipo = 0;
  std::string Integrador;
  double ValorFrete = 0;
  rtl::TDateTime DataDeclaracao = 0;
  bool IndContingencia = false;
  std::string JustificativaContingencia;
};

struct TObterOperacaoTransportePDF {
  std::string CodigoIdentificacaoOperacao, DocumentoViagem;
};

struct TRetificarOperacao {
  std::string CodigoIdentificacaoOperacao;
  rtl::TDateTime DataInicioViagem = 0, DataFimViagem = 0;
  int CodigoNCMNaturezaCarga = 0;
  double PesoCarga = 0;
  int CodigoMunicipioOrigem = 0, CodigoMunicipioDestino = 0;
  TVeiculoCollection Veiculos;
  int QuantidadeSaques = 0, QuantidadeTransferencias = 0;
  double ValorSaques = 0, ValorTransferencias = 0;
  tpTipoCarga CodigoTipoCarga = tpNaoAplicavel;
  std::string CepOrigem, CepDestino;
  int DistanciaPercorrida = 0;
  double ValorFrete = 0;
};

struct TCancelarOperacao : TObjectBase {
  std::string CodigoIdentificacaoOperacao, IdOperacaoIntegradora, IdOperacaoCliente, Motivo;
};

struct TAdicionarViagem {
  std::string CodigoIdentificacaoOperacao;
  TViagemCollection Viagens;
  TPagamentoCollection Pagamentos;
  bool NaoAdicionarParcialmente = false;
};

struct TAdicionarPagamento : TObjectBase {
  std::string CodigoIdentificacaoOperacao, IdOperacaoIntegradora, IdOperacaoCliente;
  TPagamentoCollection Pagamentos;
};

struct TCancelarPagamento {
  std::string CodigoIdentificacaoOperacao, IdPagamentoCliente, Motivo;
};

struct TEncerrarOperacao : TObjectBase {
  std::string CodigoIdentificacaoOperacao, IdOperacaoIntegradora, IdOperacaoCliente;
  double PesoCarga = 0;
  TViagemCollection Viagens;
  TPagamentoCollection Pagamentos;
  TImpostos Impostos;
  int QuantidadeSaques = 0, QuantidadeTransferencias = 0;
  double ValorSaques = 0, ValorTransferencias = 0;
  TFrete Frete;
};

struct TObterCodigoOperacaoTransporte : TObjectBase {
  std::string IdOperacaoIntegradora, IdOperacaoCliente, CodigoIdentificacaoOperacao;
  bool PedagioObterPraca = false, PedagioObterRota = false, ObterFavorecido = false,
       ObterDocumento = false, ObterValores = false, ObterVeiculo = false,
       ObterQuitacao = false, ObterUf = false, ObterPostos = false;
  int AnoDeclaracao = 0;
};

struct TAlterarDataLiberacaoPagamento {
  std::string CodigoIdentificacaoOperacao, IdPagamentoCliente;
  rtl::TDateTime DataDeLiberacao = 0;
  std::string Motivo;
};

struct TRegistrarQuantidadeDaMercadoriaNoDesembarque {
  std::string CodigoIdentificacaoOperacao;
  TNotaFiscalCollection NotasFiscais;
};

struct TRegistrarPagamentoQuitacao {
  std::string CodigoIdentificacaoOperacao, TokenCompra;
  TNotaFiscalCollection NotasFiscais;
};

struct TIncluirCartaoPortador : TObjectBase {
  TPessoa Portador;
};

struct TIncluirRota : TObjectBase {
  TRota Rota;
  TPedagio Pedagio;
};

struct TRoterizar : TObjectBase {
  std::string VeiculoCategoria, VeiculoCategoriaEixoSuspenso;
  TRota Rota;
  TPedagio Pedagio;
};

struct TPagamentoPedagio : TObjectBase {
  std::string CodigoIdentificacaoOperacao, IdOperacaoIntegradora, IdOperacaoCliente;
};

struct TConsultarTransportador {
  std::string CpfCnpjInteressado, CpfCnpjTransportador, RNTRCTransportador;
  TVeiculoCollection Placas;
};

struct TCIOT {
  TIntegradora Integradora;
  TGravarProprietario GravarProprietario;
  TGravarVeiculo GravarVeiculo;
  TGravarMotorista GravarMotorista;
  TAdicionarOperacao AdicionarOperacao;
  TObterOperacaoTransportePDF ObterOperacaoTransportePDF;
  TRetificarOperacao RetificarOperacao;
  TCancelarOperacao CancelarOperacao;
  TAdicionarViagem AdicionarViagem;
  TAdicionarPagamento AdicionarPagamento;
  TCancelarPagamento CancelarPagamento;
  TEncerrarOperacao EncerrarOperacao;
  TObterCodigoOperacaoTransporte ObterCodigoOperacaoTransporte;
  TAlterarDataLiberacaoPagamento AlterarDataLiberacaoPagamento;
  TRegistrarQuantidadeDaMercadoriaNoDesembarque RegistrarQuantidadeDaMercadoriaNoDesembarque;
  TRegistrarPagamentoQuitacao RegistrarPagamentoQuitacao;
  TIncluirCartaoPortador IncluirCartaoPortador;
  TIncluirRota IncluirRota;
  TRoterizar Roterizar;
  TPagamentoPedagio PagamentoPedagio;
  TConsultarTransportador ConsultarTransportador;
};

// --- The operator's answer ---

struct TConsultaTipoCargaCollectionItem {
  int Codigo = 0;
  tpTipoCarga Descricao = tpNaoAplicavel;
};
using TConsultaTipoCargaCollection = rtl::TOwnedCollection<TConsultaTipoCargaCollectionItem>;

struct TUfsCollectionItem {
  std::string Sigla;
};
using TUfsCollection = rtl::TOwnedCollection<TUfsCollectionItem>;

// The answer of any operation; success is Sucesso == "true" exactly.
struct TRetEnvio {
  std::string Mensagem, Codigo;
  int Versao = 0;
  std::string Sucesso, ProtocoloServico, Token;
  TGravarProprietario Proprietario;
  TGravarVeiculo Veiculo;
  TGravarMotorista Motorista;
  std::string PDF;  // bytes
  std::string PDFNomeArquivo;
  std::string CodigoIdentificacaoOperacao;
  rtl::TDateTime DataRetificacao = 0, Data = 0;
  std::string Protocolo;
  int QuantidadeViagens = 0, QuantidadePagamentos = 0;
  TMensagemCollection DocumentoViagem, DocumentoPagamento;
  std::string IdPagamentoCliente;
  tpEstadoCIOT EstadoCiot = ecEmViagem;
  TConsultaTipoCargaCollection TipoCarga;
  TAlterarDataLiberacaoPagamento AlterarDataLiberacaoPagamento;
  double ValorLiquido = 0, ValorQuebra = 0, ValorDiferencaDeFrete = 0;
  std::string CartaoNumero, Digito, Id;
  TRota Rota;
  TPedagio Pedagio;
  TPostoCollection Postos;
  TUfsCollection Ufs;
  rtl::TDateTime DataEncerramento = 0;
  std::string ProtocoloEncerramento;
  rtl::TDateTime DataCancelamento = 0;
  std::string ProtocoloCancelamento, AvisoTransportador, CodigoIdentificacaoOperacaoPrincipal,
      IdOperacaoCliente;
  rtl::TDateTime DataInicioViagem = 0, DataFimViagem = 0;
  int DistanciaPercorrida = 0;
  tpTipoCarga CodigoTipoCarga = tpNaoAplicavel;
  int CodigoNCMNaturezaCarga = 0;
  double PesoCarga = 0;
  int CargaPerfilId = 0;
  double CargaValorUnitario = 0;
  std::string VeiculoCategoria;
  TVeiculoCollection Veiculos;
  TFrete Frete;
  TParcelaCollection Parcelas;
  TQuitacao Quitacao;
  bool DiferencaFreteCredito = false, DiferencaFreteDebito = false;
  double DiferencaFreteTarifaMotorista = 0;
  std::string CodigoVerificador;
  bool Excecao = false;
};

}  // namespace ciot
