#include "fiscal/ciot/conversao_ciot.h"

#include <cstddef>
#include <string_view>

#include "fiscal/core/conversao.h"
#include "platform/rtl/exceptions.h"

namespace ciot {

namespace {

template <class E, std::size_t N>
std::string TextoConversaoCiot(E v, const std::string_view (&tabela)[N]) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? std::string(tabela[i]) : std::string();
}

template <class E, std::size_t N>
E Estrito(const std::string& s, const std::string_view (&tabela)[N], const char* tipo) {
  for (std::size_t i = 0; i < N; ++i)
    if (tabela[i] == s) return static_cast<E>(i);
  throw rtl::Exception(std::string("Valor string inválido para ") + tipo + ": " + s);
}

// A code table whose codes are the member's ordinal, listed for every member.
template <class E, std::size_t N>
std::string CodigoConversaoCiot(E v, const std::string_view (&codigos)[N]) {
  return TextoConversaoCiot(v, codigos);
}

template <class E, std::size_t N>
E DeCodigo(bool& ok, const std::string& s, const std::string_view (&codigos)[N]) {
  E valores[N];
  for (std::size_t i = 0; i < N; ++i) valores[i] = static_cast<E>(i);
  return dfe::StrToValorEnumeradoPcn(ok, s, codigos, valores);
}

constexpr std::string_view kServicos[] = {
    "eFreteLogon", "eFreteProprietarios", "eFreteVeiculos", "eFreteMotoristas",
    "eFreteOperacaoTransporte", "eFreteFaturamentoTransportadora", "Pamcard", "ANTT"};

constexpr std::string_view kOperacoesConversaoCiot[] = {
    "Login", "Logout", "GravarProprietario", "GravarVeiculo", "GravarMotorista", "Adicionar",
    "AdicionarViagem", "AdicionarPagamento", "ObterCodigoIOT", "ObterPdf", "Retificar",
    "Cancelar", "CancelarPagamento", "Encerrar", "ConsultarTipoCarga",
    "AlterarDataLiberacaoPagamento", "RegistrarQtdeMercadoriaDesembarque",
    "RegistrarPagamentoQuitacao", "IncluirRota", "Roteirizar", "IncluirCartaoPortador",
    "ConsultaViagem", "ConsultaParcela", "ConsultarCartao", "ConsultarConta",
    "ConsultarFavorecido", "ConsultarFrota", "ConsultarRNTRC", "ConsultarTAG",
    "PagamentoPedagio", "ConsultarSituacaoTransportador", "ConsultarExcecao",
    "ConsultarCIOTGerado"};

constexpr std::string_view kTipoConta[] = {"Indefinido", "ContaCorrente", "ContaPoupanca",
                                           "ContaPagamentos"};
constexpr std::string_view kTipoEmbalagem[] = {"Indefinido", "Bigbag",   "Pallet", "Granel",
                                               "Container",  "Saco",     "Caixa",  "Unitario",
                                               "Fardo",      "Tanque"};
constexpr std::string_view kTipoViagem[] = {"Indefinido", "Padrao", "TAC_Agregado", "Frota",
                                            "Fracionado"};
constexpr std::string_view kUnidade[] = {"Indefinido", "Tonelada", "Kg"};
constexpr std::string_view kTipoCalculo[] = {"SemQuebra", "QuebraSomenteUltrapassado",
                                             "QuebraIntegral"};
constexpr std::string_view kProporcao[] = {"Nenhum", "Porcentagem", "Absoluto"};
constexpr std::string_view kDiferenca[] = {"SemDiferenca", "SomenteUltrapassado", "Integral"};
constexpr std::string_view kDiferencaBase[] = {"QuantidadeDesembarque", "QuantidadeMenor"};
constexpr std::string_view kTipoPagamento[] = {"TransferenciaBancaria", "eFRETE", "Parceiro",
                                               "Outros", "DepositoAgendado"};
constexpr std::string_view kCategoria[] = {"Adiantamento", "Estadia", "Quitacao",
                                           "SemCategoria", "Frota"};
constexpr std::string_view kEntrega[] = {"", "RedeCredenciada", "Cliente"};
constexpr std::string_view kRodado[] = {"NaoAplicavel", "Truck", "Toco", "Cavalo"};
constexpr std::string_view kCarroceria[] = {"NaoAplicavel", "Aberta",         "FechadaOuBau",
                                            "Granelera",    "PortaContainer", "Sider"};
constexpr std::string_view kProprietario[] = {"TAC", "ETC", "CTC"};
constexpr std::string_view kEstado[] = {"EmViagem", "Encerrado", "Cancelado"};
constexpr std::string_view kOrdinais[] = {"0", "1", "2",  "3",  "4",  "5", "6",
                                          "7", "8", "9", "10", "11", "12", "13"};
constexpr std::string_view kCarga[] = {"0", "1", "2", "3", "4", "5", "6",
                                       "7", "8", "9", "10", "11", "12"};

constexpr std::string_view kCod4[] = {"0", "1", "2", "3"};
constexpr std::string_view kCod3[] = {"0", "1", "2"};
constexpr std::string_view kCod10[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::string_view kCod6[] = {"0", "1", "2", "3", "4", "5"};
// Tables whose codes start at 1.
constexpr std::string_view kCod1a3[] = {"1", "2", "3"};
constexpr std::string_view kCod1a2[] = {"1", "2"};
constexpr std::string_view kCod1a5[] = {"1", "2", "3", "4", "5"};

}  // namespace

std::string LayOutCIOTToServico(TLayOutCIOT v) { return TextoConversaoCiot(v, kServicos); }
int VersaoCIOTToInt(TVersaoCIOT) { return 5; }
double VersaoCIOTToDbl(TVersaoCIOT) { return 5.00; }

std::string OperacaoToStr(TpOperacao v) { return TextoConversaoCiot(v, kOperacoesConversaoCiot); }
int OperacaoToInt(TpOperacao v) { return static_cast<int>(v); }
TpOperacao IntToOperacao(int v) {
  if (v < 0 || v > static_cast<int>(opConsultarCIOTGerado))
    throw rtl::Exception("Valor inteiro inválido para TpOperacao: " + std::to_string(v));
  return static_cast<TpOperacao>(v);
}

std::string TipoContaToStr(tpTipoConta v) { return TextoConversaoCiot(v, kTipoConta); }
int TipoContaToInt(tpTipoConta v) { return static_cast<int>(v); }
std::string TipoEmbalagemToStr(tpTipoEmbalagem v) { return TextoConversaoCiot(v, kTipoEmbalagem); }
std::string TipoViagemToStr(TpTipoViagem v) { return TextoConversaoCiot(v, kTipoViagem); }
std::string TipoPagamentoToStr(TpTipoPagamento v) { return TextoConversaoCiot(v, kTipoPagamento); }
std::string UnidadeDeMedidaDaMercadoriaToStr(TpUnidadeDeMedidaDaMercadoria v) {
  return TextoConversaoCiot(v, kUnidade);
}
std::string ViagemTipoDeCalculoToStr(TpViagemTipoDeCalculo v) { return TextoConversaoCiot(v, kTipoCalculo); }
std::string TipoProporcaoToStr(TpTipoProporcao v) { return TextoConversaoCiot(v, kProporcao); }
std::string DiferencaFreteToStr(TpDiferencaFrete v) { return TextoConversaoCiot(v, kDiferenca); }
std::string DiferencaFreteBaseCalculoToStr(TpDiferencaFreteBaseCalculo v) {
  return TextoConversaoCiot(v, kDiferencaBase);
}
std::string TipoCategoriaPagamentoToStr(TpTipoCategoriaPagamento v) {
  return TextoConversaoCiot(v, kCategoria);
}
std::string EntregaDocumentacaoToStr(TpEntregaDocumentacao v) { return TextoConversaoCiot(v, kEntrega); }
std::string TipoRodadoToStr(TpTipoRodado v) { return TextoConversaoCiot(v, kRodado); }
std::string TipoCarroceriaToStr(TpTipoCarroceria v) { return TextoConversaoCiot(v, kCarroceria); }
std::string TipoCargaToStr(tpTipoCarga v) { return TextoConversaoCiot(v, kCarga); }
std::string TipoDocumentoPamcardToStr(tpTipoDocumentoPamcard v) { return TextoConversaoCiot(v, kOrdinais); }

TpTipoRodado StrToTipoRodado(const std::string& s) {
  return Estrito<TpTipoRodado>(s, kRodado, "TpTipoRodado");
}
TpTipoCarroceria StrToTipoCarroceria(const std::string& s) {
  return Estrito<TpTipoCarroceria>(s, kCarroceria, "TpTipoCarroceria");
}
TpTipoProprietario StrToTipoProprietario(const std::string& s) {
  return Estrito<TpTipoProprietario>(s, kProprietario, "TpTipoProprietario");
}
tpEstadoCIOT StrToEstadoCIOT(const std::string& s) {
  return Estrito<tpEstadoCIOT>(s, kEstado, "TpEstadoCIOT");
}
tpTipoCarga StrToTipoCarga(const std::string& s) {
  return Estrito<tpTipoCarga>(s, kCarga, "tpTipoCarga");
}

std::string TipoContaToCodigo(tpTipoConta v) { return CodigoConversaoCiot(v, kCod4); }
std::string TipoEmbalagemToCodigo(tpTipoEmbalagem v) { return CodigoConversaoCiot(v, kCod10); }
std::string TipoViagemToCodigo(TpTipoViagem v) { return CodigoConversaoCiot(v, kCod4); }  // Fracionado: ""
std::string TipoPagamentoToCodigo(TpTipoPagamento v) { return CodigoConversaoCiot(v, kCod1a5); }
std::string UnidadeDeMedidaDaMercadoriaToCodigo(TpUnidadeDeMedidaDaMercadoria v) {
  return CodigoConversaoCiot(v, kCod3);
}
std::string ViagemTipoDeCalculoToCodigo(TpViagemTipoDeCalculo v) { return CodigoConversaoCiot(v, kCod1a3); }
std::string TipoProporcaoToCodigo(TpTipoProporcao v) { return CodigoConversaoCiot(v, kCod3); }
std::string DiferencaFreteToCodigo(TpDiferencaFrete v) { return CodigoConversaoCiot(v, kCod1a3); }
std::string DiferencaFreteBaseCalculoToCodigo(TpDiferencaFreteBaseCalculo v) {
  return CodigoConversaoCiot(v, kCod1a2);
}
std::string TipoCategoriaPagamentoToCodigo(TpTipoCategoriaPagamento v) {
  return CodigoConversaoCiot(v, kCod1a5);
}
std::string EntregaDocumentacaoToCodigo(TpEntregaDocumentacao v) { return CodigoConversaoCiot(v, kCod3); }
std::string TipoRodadoToCodigo(TpTipoRodado v) { return CodigoConversaoCiot(v, kCod4); }
std::string TipoCarroceriaToCodigo(TpTipoCarroceria v) { return CodigoConversaoCiot(v, kCod6); }
std::string TipoPessoaToCodigo(tpTipoPessoa v) { return CodigoConversaoCiot(v, kCod3); }
std::string TipoCargaToCodigo(tpTipoCarga v) { return CodigoConversaoCiot(v, kCarga); }

tpTipoConta CodigoToTipoConta(bool& ok, const std::string& s) {
  return DeCodigo<tpTipoConta>(ok, s, kCod4);
}
tpTipoEmbalagem CodigoToTipoEmbalagem(bool& ok, const std::string& s) {
  return DeCodigo<tpTipoEmbalagem>(ok, s, kCod10);
}
TpTipoViagem CodigoToTipoViagem(bool& ok, const std::string& s) {
  return DeCodigo<TpTipoViagem>(ok, s, kCod4);
}
TpTipoPagamento CodigoToTipoPagamento(bool& ok, const std::string& s) {
  return DeCodigo<TpTipoPagamento>(ok, s, kCod1a5);
}
TpUnidadeDeMedidaDaMercadoria CodigoToUnidadeDeMedidaDaMercadoria(bool& ok,
                                                                  const std::string& s) {
  return DeCodigo<TpUnidadeDeMedidaDaMercadoria>(ok, s, kCod3);
}
TpViagemTipoDeCalculo CodigoToViagemTipoDeCalculo(bool& ok, const std::string& s) {
  return DeCodigo<TpViagemTipoDeCalculo>(ok, s, kCod1a3);
}
TpTipoProporcao CodigoToTipoProporcao(bool& ok, const std::string& s) {
  return DeCodigo<TpTipoProporcao>(ok, s, kCod3);
}
TpDiferencaFrete CodigoToDiferencaFrete(bool& ok, const std::string& s) {
  return DeCodigo<TpDiferencaFrete>(ok, s, kCod1a3);
}
TpDiferencaFreteBaseCalculo CodigoToDiferencaFreteBaseCalculo(bool& ok, const std::string& s) {
  return DeCodigo<TpDiferencaFreteBaseCalculo>(ok, s, kCod1a2);
}
TpTipoCategoriaPagamento CodigoToTipoCategoriaPagamento(bool& ok, const std::string& s) {
  return DeCodigo<TpTipoCategoriaPagamento>(ok, s, kCod1a5);
}
TpEntregaDocumentacao CodigoToEntregaDocumentacao(bool& ok, const std::string& s) {
  return DeCodigo<TpEntregaDocumentacao>(ok, s, kCod3);
}
TpTipoRodado CodigoToTipoRodado(bool& ok, const std::string& s) {
  return DeCodigo<TpTipoRodado>(ok, s, kCod4);
}
TpTipoCarroceria CodigoToTipoCarroceria(bool& ok, const std::string& s) {
  return DeCodigo<TpTipoCarroceria>(ok, s, kCod6);
}
tpTipoPessoa CodigoToTipoPessoa(bool& ok, const std::string& s) {
  return DeCodigo<tpTipoPessoa>(ok, s, kCod3);
}
tpTipoCarga CodigoToTipoCarga(bool& ok, const std::string& s) {
  return DeCodigo<tpTipoCarga>(ok, s, kCarga);
}

}  // namespace ciot
