// The CIOT enumerations and their three text forms. The text form (XToStr) is what the
// operator layouts write; the strict readers (StrToX) take an operator's answer and raise
// rtl::Exception("Valor string inválido para <type>: <text>") for a text outside their table
// (exact, case-sensitive); the code form (XToCodigo / CodigoToX) is the short number of the
// INI interchange, read case-insensitively, an unlisted code giving the first member with
// `ok` false. Pure functions over constant tables: any thread.
#pragma once

#include <string>

namespace ciot {

enum TStatusRUViCIOT { stCIOTIdle, stCIOTEnviar, stCIOTRetEnviar, stCIOTEmail, stCIOTEnvioWebService };
enum TSchemaCIOT { schErro, schEnviar };
enum TVersaoCIOT { ve500 };
enum TCIOTIntegradora { iNone, ieFrete, iRepom, iPamcard, iANTT };
enum tpTipoPessoa { tpIndefinido, tpFisica, tpJuridica };

enum TLayOutCIOT {
  LayeFreteLogon, layeFreteProprietarios, LayeFreteVeiculos, LayeFreteMotoristas,
  LayeFreteOperacaoTransporte, LayeFreteFaturamentoTransportadora, LayPamcard, LayANTT
};

enum TpOperacao {
  opLogin, opLogout, opGravarProprietario, opGravarVeiculo, opGravarMotorista, opAdicionar,
  opAdicionarViagem, opAdicionarPagamento, opObterCodigoIOT, opObterPdf, opRetificar,
  opCancelar, opCancelarPagamento, opEncerrar, opConsultarTipoCarga,
  opAlterarDataLiberacaoPagamento, opRegistrarQtdeMercadoriaDesembarque,
  opRegistrarPagamentoQuitacao, opIncluirRota, opRoteirizar, opIncluirCartaoPortador,
  opConsultaViagem, opConsultaParcela, opConsultarCartao, opConsultarConta,
  opConsultarFavorecido, opConsultarFrota, opConsultarRNTRC, opConsultarTAG,
  opPagamentoPedagio, opConsultarSituacaoTransportador, opConsultarExcecao,
  opConsultarCIOTGerado
};

enum tpTipoConta { tcIndefinido, tcContaCorrente, tcContaPoupanca, tcContaPagamentos };
enum tpTipoEmbalagem {
  teIndefinido, teBigbag, tePallet, teGranel, teContainer, teSaco, teCaixa, teUnitario,
  teFardo, teTanque
};
enum TpTipoViagem { Indefinido, Padrao, TAC_Agregado, Frota, Fracionado };
enum TpUnidadeDeMedidaDaMercadoria { umIndefinido, umTonelada, umKg };
enum TpViagemTipoDeCalculo { SemQuebra, QuebraSomenteUltrapassado, QuebraIntegral };
enum TpTipoProporcao { tpNenhum, tpPorcentagem, tpValorAbsoluto };
enum TpDiferencaFrete { SemDiferenca, SomenteUltrapassado, Integral };
enum TpDiferencaFreteBaseCalculo { QuantidadeDesembarque, QuantidadeMenor };
enum TpTipoPagamento { TransferenciaBancaria, eFRETE, Parceiro, Outros, DepositoAgendado };
enum TpTipoCategoriaPagamento {
  tcpAdiantamento, tcpEstadia, tcpQuitacao, tcpSemCategoria, tcpFrota
};
enum TpEntregaDocumentacao { edNenhum, edRedeCredenciada, edCliente };
enum TpTipoRodado { trNaoAplicavel, trTruck, trToco, trCavalo };
enum TpTipoCarroceria {
  tcNaoAplicavel, tcAberta, tcFechadaOuBau, tcGranelera, tcPortaContainer, tcSider
};
enum TpTipoProprietario { tpTAC, tpETC, tpCTC };
enum tpEstadoCIOT { ecEmViagem, ecEncerrado, ecCancelado };
enum tpTipoCarga {
  tpNaoAplicavel, tpGranelsolido, tpGranelLiquido, tpFrigorificada, tpConteinerizada,
  tpCargaGeral, tpNeogranel, tpPerigosaGranelSolido, tpPerigosaGranelLiquido,
  tpPerigosaCargaFrigorificada, tpPerigosaConteinerizada, tpPerigosaCargaGeral,
  tpGranelPressurizada
};
enum tpTipoDocumentoPamcard {
  tdpNaoAplicavel, tdpManifesto, tdpRomaneio, tdpPlanoViagem, tdpAWB, tdpConhecimento,
  tdpNotaFiscal, tdpDocumentoProprioCliente, tdpNumeroPedido, tdpOrdemVenda, tdpNumeroLoad,
  tdpOrdemColeta, tdpAutorizacaoCarregamento, tdpAutorizacaoSaida
};

// The services-INI name of a layout ("eFreteLogon", "Pamcard", "ANTT").
std::string LayOutCIOTToServico(TLayOutCIOT v);
int VersaoCIOTToInt(TVersaoCIOT v);       // 5
double VersaoCIOTToDbl(TVersaoCIOT v);    // 5.00

// The member name without "op": the INI section of the operation.
std::string OperacaoToStr(TpOperacao v);
int OperacaoToInt(TpOperacao v);
// 0 to 32; anything else raises rtl::Exception "Valor inteiro inválido para TpOperacao: <n>".
TpOperacao IntToOperacao(int v);

std::string TipoContaToStr(tpTipoConta v);
int TipoContaToInt(tpTipoConta v);
std::string TipoEmbalagemToStr(tpTipoEmbalagem v);
std::string TipoViagemToStr(TpTipoViagem v);
std::string TipoPagamentoToStr(TpTipoPagamento v);
std::string UnidadeDeMedidaDaMercadoriaToStr(TpUnidadeDeMedidaDaMercadoria v);
std::string ViagemTipoDeCalculoToStr(TpViagemTipoDeCalculo v);
std::string TipoProporcaoToStr(TpTipoProporcao v);
std::string DiferencaFreteToStr(TpDiferencaFrete v);
std::string DiferencaFreteBaseCalculoToStr(TpDiferencaFreteBaseCalculo v);
std::string TipoCategoriaPagamentoToStr(TpTipoCategoriaPagamento v);
std::string EntregaDocumentacaoToStr(TpEntregaDocumentacao v);  // "" for edNenhum
std::string TipoRodadoToStr(TpTipoRodado v);
std::string TipoCarroceriaToStr(TpTipoCarroceria v);
std::string TipoCargaToStr(tpTipoCarga v);                       // the ordinal, "0".."12"
std::string TipoDocumentoPamcardToStr(tpTipoDocumentoPamcard v); // the ordinal, "0".."13"

TpTipoRodado StrToTipoRodado(const std::string& s);
TpTipoCarroceria StrToTipoCarroceria(const std::string& s);
TpTipoProprietario StrToTipoProprietario(const std::string& s);
tpEstadoCIOT StrToEstadoCIOT(const std::string& s);
tpTipoCarga StrToTipoCarga(const std::string& s);

// Code forms; "" where a member has none (only Fracionado).
std::string TipoContaToCodigo(tpTipoConta v);
std::string TipoEmbalagemToCodigo(tpTipoEmbalagem v);
std::string TipoViagemToCodigo(TpTipoViagem v);
std::string TipoPagamentoToCodigo(TpTipoPagamento v);
std::string UnidadeDeMedidaDaMercadoriaToCodigo(TpUnidadeDeMedidaDaMercadoria v);
std::string ViagemTipoDeCalculoToCodigo(TpViagemTipoDeCalculo v);
std::string TipoProporcaoToCodigo(TpTipoProporcao v);
std::string DiferencaFreteToCodigo(TpDiferencaFrete v);
std::string DiferencaFreteBaseCalculoToCodigo(TpDiferencaFreteBaseCalculo v);
std::string TipoCategoriaPagamentoToCodigo(TpTipoCategoriaPagamento v);
std::string EntregaDocumentacaoToCodigo(TpEntregaDocumentacao v);
std::string TipoRodadoToCodigo(TpTipoRodado v);
std::string TipoCarroceriaToCodigo(TpTipoCarroceria v);
std::string TipoPessoaToCodigo(tpTipoPessoa v);
std::string TipoCargaToCodigo(tpTipoCarga v);

tpTipoConta CodigoToTipoConta(bool& ok, const std::string& s);
tpTipoEmbalagem CodigoToTipoEmbalagem(bool& ok, const std::string& s);
TpTipoViagem CodigoToTipoViagem(bool& ok, const std::string& s);
TpTipoPagamento CodigoToTipoPagamento(bool& ok, const std::string& s);
TpUnidadeDeMedidaDaMercadoria CodigoToUnidadeDeMedidaDaMercadoria(bool& ok, const std::string& s);
TpViagemTipoDeCalculo CodigoToViagemTipoDeCalculo(bool& ok, const std::string& s);
TpTipoProporcao CodigoToTipoProporcao(bool& ok, const std::string& s);
TpDiferencaFrete CodigoToDiferencaFrete(bool& ok, const std::string& s);
TpDiferencaFreteBaseCalculo CodigoToDiferencaFreteBaseCalculo(bool& ok, const std::string& s);
TpTipoCategoriaPagamento CodigoToTipoCategoriaPagamento(bool& ok, const std::string& s);
TpEntregaDocumentacao CodigoToEntregaDocumentacao(bool& ok, const std::string& s);
TpTipoRodado CodigoToTipoRodado(bool& ok, const std::string& s);
TpTipoCarroceria CodigoToTipoCarroceria(bool& ok, const std::string& s);
tpTipoPessoa CodigoToTipoPessoa(bool& ok, const std::string& s);
tpTipoCarga CodigoToTipoCarga(bool& ok, const std::string& s);

}  // namespace ciot
