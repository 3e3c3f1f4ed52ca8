#include "boleto/boleto_ws.h"

#include <exception>
#include <map>
#include <mutex>

#include "boleto/boleto.h"
#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"

namespace boleto {

namespace {

std::mutex& TravaRegistro() {
  static std::mutex m;
  return m;
}
std::map<TRUViTipoCobranca, TFabricaBoletoWS>& Registro() {
  static std::map<TRUViTipoCobranca, TFabricaBoletoWS> r;
  return r;
}

net::TTlsVersion VersaoMinima(dfe::TSSLType tipo) {
  switch (tipo) {
    case dfe::LT_TLSv1: return net::TTlsVersion::tls10;
    case dfe::LT_TLSv1_1: return net::TTlsVersion::tls11;
    case dfe::LT_TLSv1_2: return net::TTlsVersion::tls12;
    case dfe::LT_TLSv1_3: return net::TTlsVersion::tls13;
    default: return net::TTlsVersion::tlsDefault;
  }
}

std::string LeArquivo(const std::string& caminho) {
  if (!rtl::FileExists(caminho)) throw ERUViBoleto("Arquivo: " + caminho + " não encontrado");
  return rtl::ReadFileBytes(caminho);
}

std::string NomeDoBanco(const TRUViBanco& banco) {
  return banco.TemLayout() ? banco.Nome() : TipoCobrancaToStr(banco.TipoCobranca());
}

}  // namespace

TRespostaBoletoWS TRUViWebService::Executar(const TRequisicaoBoletoWS& requisicao) {
  if (Transporte) return Transporte(requisicao);
  net::THttpOptions opcoes;
  opcoes.TotalTimeoutMs = TimeOut();
  opcoes.ConnectTimeoutMs = TimeOut();
  opcoes.TlsMinimum = VersaoMinima(SSLType());
  opcoes.CaFile = ArquivoCA();
  if (UseCertificateHTTP()) {
    opcoes.ClientCertPem = !DadosCRT.empty() || ArquivoCRT.empty() ? DadosCRT : LeArquivo(ArquivoCRT);
    opcoes.ClientKeyPem = !DadosKEY.empty() || ArquivoKEY.empty() ? DadosKEY : LeArquivo(ArquivoKEY);
    if (opcoes.ClientCertPem.empty() && !DadosPFX().empty()) {
      opcoes.ClientPfx = DadosPFX();
      opcoes.ClientPassword = Senha();
    }
  }
  opcoes.ProxyHost = ProxyHost();
  opcoes.ProxyPort = rtl::StrToIntDef(ProxyPort(), 0);
  opcoes.ProxyUser = ProxyUser();
  opcoes.ProxyPassword = ProxyPass();

  net::THttpRequest pedido;
  pedido.Method = requisicao.Metodo;
  pedido.Url = requisicao.URL;
  pedido.Headers = requisicao.Cabecalhos;
  pedido.Body = requisicao.Corpo;
  net::THttpClient cliente;
  const net::THttpResponse resposta = cliente.Send(pedido, opcoes);
  return {resposta.Status, resposta.Body};
}

void RegistrarBoletoWS(TRUViTipoCobranca tipo, TFabricaBoletoWS fabrica) {
  std::lock_guard<std::mutex> trava(TravaRegistro());
  if (fabrica)
    Registro()[tipo] = std::move(fabrica);
  else
    Registro().erase(tipo);
}

bool BoletoWSRegistrado(TRUViTipoCobranca tipo) {
  std::lock_guard<std::mutex> trava(TravaRegistro());
  return Registro().count(tipo) > 0;
}

std::unique_ptr<TBoletoWSClass> CriarBoletoWS(TRUViBoleto& boleto) {
  TFabricaBoletoWS fabrica;
  {
    std::lock_guard<std::mutex> trava(TravaRegistro());
    const auto it = Registro().find(boleto.Banco().TipoCobranca());
    if (it != Registro().end()) fabrica = it->second;
  }
  if (!fabrica)
    throw ERUViBoleto("Web service de boletos do banco " + NomeDoBanco(boleto.Banco()) +
                      " não disponível nesta versão");
  return fabrica(boleto);
}

bool TRUViBoleto::Enviar() {
  // The bank must be set before anything is asked of it.
  Banco().Layout();
  retornoWeb_.clear();
  std::unique_ptr<TBoletoWSClass> cliente = CriarBoletoWS(*this);
  TRUViWebService& ws = Configuracoes.WebService;
  const bool listagem = ws.Operacao == tpConsulta;
  if (!listagem && ListadeBoletos().Count() == 0) throw ERUViBoleto("Lista de Boletos está vazia");

  auto envia = [&](TRUViTitulo* titulo) {
    const TRequisicaoBoletoWS requisicao = cliente->GerarRemessa(titulo);
    TRespostaBoletoWS resposta;
    try {
      resposta = ws.Executar(requisicao);
    } catch (const ERUViBoleto&) {
      throw;
    } catch (const std::exception& e) {
      throw ERUViBoleto(std::string("Erro: ") + e.what());
    }
    TRUViBoletoRetornoWS retorno;
    retorno.HTTPResultCode = resposta.HTTPResultCode;
    retorno.JSON = resposta.Corpo;
    cliente->LerRetorno(resposta, retorno);
    retornoWeb_.push_back(std::move(retorno));
    const TRUViBoletoRetornoWS& r = retornoWeb_.back();
    if (r.HTTPResultCode < 200 || r.HTTPResultCode > 207)
      throw ERUViBoleto("Erro: " + (r.CodRetorno.empty() ? std::to_string(r.HTTPResultCode)
                                                         : r.CodRetorno) +
                        "\n" + r.MsgRetorno);
  };
  if (listagem && ListadeBoletos().Count() == 0) {
    envia(nullptr);
  } else {
    for (int i = 0; i < ListadeBoletos().Count(); ++i) envia(&ListadeBoletos()[i]);
  }
  return true;
}

TRUViBoletoRetornoWS& TRUViBoleto::ListaRetornoWeb(int indice) {
  if (indice < 0 || indice >= TotalListaRetornoWeb()) throw rtl::EArgumentOutOfRangeException();
  return retornoWeb_[static_cast<std::size_t>(indice)];
}

}  // namespace boleto
