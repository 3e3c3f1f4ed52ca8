#include "fiscal/sat/sat_mfe.h"

#include "fiscal/sat/integrador.h"
#include "fiscal/sat/sat.h"
#include "fiscal/sat/vfpe.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

TRUViIntegrador& IntegradorDe(TRUViSAT& owner) {
  if (!owner.Integrador()) throw ERUViSATErro("Componente RUViIntegrador não atribuido a RUViSAT");
  return *owner.Integrador();
}

std::string CDATA(const std::string& xml, const char* sufixo = "") {
  return "<![CDATA[" + LimparXML(xml) + sufixo + "]]>";
}

}  // namespace

std::string LimparXML(const std::string& xml) {
  std::string s;
  s.reserve(xml.size());
  for (char c : xml)
    if (c != '\r' && c != '\n') s += c;
  std::size_t p;
  while ((p = s.find("  ")) != std::string::npos) s.replace(p, 2, " ");
  while ((p = s.find("> <")) != std::string::npos) s.replace(p, 3, "><");
  return s;
}

TRUViSATMFe_integrador_XML::TRUViSATMFe_integrador_XML(TRUViSAT& owner)
    : TRUViSATClass(owner), integrador_(IntegradorDe(owner)) {
  sessaoAnterior_ = integrador_.OnGetNumeroSessao;
  logAnterior_ = integrador_.OnGravarLog;
  integrador_.OnGetNumeroSessao = [this](int& n) { n = fpOwner.numeroSessao(); };
  integrador_.OnGravarLog = [this](const std::string& linha, bool& tratado) {
    fpOwner.DoLog(linha);
    tratado = true;
  };
  fpModeloStr = "MFe_Integrador_XML";
}

TRUViSATMFe_integrador_XML::~TRUViSATMFe_integrador_XML() {
  integrador_.OnGetNumeroSessao = sessaoAnterior_;
  integrador_.OnGravarLog = logAnterior_;
}

std::string TRUViSATMFe_integrador_XML::Comando(
    const std::string& metodo, std::initializer_list<std::pair<const char*, std::string>> parametros) {
  integrador_.Clear();
  integrador_.NomeComponente = "MF-e";
  integrador_.NomeMetodo = metodo;
  for (const auto& [nome, valor] : parametros) integrador_.SetParametro(nome, valor);
  return integrador_.Enviar(true);
}

std::string TRUViSATMFe_integrador_XML::AssociarAssinatura(const std::string& CNPJvalue,
                                                           const std::string& assinaturaCNPJs) {
  return Comando("AssociarAssinatura", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                                        {"cnpjValue", CNPJvalue},
                                        {"assinaturaCNPJs", assinaturaCNPJs}});
}
std::string TRUViSATMFe_integrador_XML::AtivarSAT(int subComando, const std::string& CNPJ, int cUF) {
  return Comando("AtivarMFe", {{"subComando", std::to_string(subComando)},
                               {"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                               {"CNPJ", CNPJ},
                               {"cUF", std::to_string(cUF)}});
}
std::string TRUViSATMFe_integrador_XML::AtualizarSoftwareSAT() {
  return Comando("AtualizarSoftwareMFe", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()}});
}
std::string TRUViSATMFe_integrador_XML::BloquearSAT() {
  return Comando("BloquearMFe", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()}});
}
std::string TRUViSATMFe_integrador_XML::CancelarUltimaVenda(const std::string& chave,
                                                            const std::string& dados) {
  return Comando("CancelarUltimaVenda", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                                         {"chave", rtl::OnlyNumber(chave)},
                                         {"dadosCancelamento", CDATA(dados)}});
}
std::string TRUViSATMFe_integrador_XML::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  return Comando("ComunicarCertificadoICPBRASIL",
                 {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()}, {"certificado", certificado}});
}
std::string TRUViSATMFe_integrador_XML::ConfigurarInterfaceDeRede(const std::string& dados) {
  return Comando("ConfigurarInterfaceDeRedeMFE", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                                                  {"dadosConfiguracao", CDATA(dados, "|||")}});
}
std::string TRUViSATMFe_integrador_XML::ConsultarNumeroSessao(int cNumeroDeSessao) {
  return Comando("ConsultarNumeroSessao", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                                           {"cNumeroDeSessao", std::to_string(cNumeroDeSessao)}});
}
std::string TRUViSATMFe_integrador_XML::ConsultarSAT() { return Comando("ConsultarMFe", {}); }
std::string TRUViSATMFe_integrador_XML::ConsultarStatusOperacional() {
  return Comando("ConsultarStatusOperacionalMFE", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()}});
}
std::string TRUViSATMFe_integrador_XML::DesbloquearSAT() {
  return Comando("DesbloquearMFe", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()}});
}
std::string TRUViSATMFe_integrador_XML::EnviarDadosVenda(const std::string& dadosVenda) {
  return Comando("EnviarDadosVenda", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                                      {"dadosVenda", CDATA(dadosVenda)},
                                      {"nrDocumento", std::to_string(fpOwner.numeroSessao())}});
}
std::string TRUViSATMFe_integrador_XML::ExtrairLogs() {
  return Comando("ExtrairLogs", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()}});
}
std::string TRUViSATMFe_integrador_XML::TesteFimAFim(const std::string& dadosVenda) {
  return Comando("TesteFimAFim", {{"codigoDeAtivacao", fpOwner.codigoDeAtivacao()},
                                  {"dadosVenda", CDATA(dadosVenda)}});
}
std::string TRUViSATMFe_integrador_XML::TrocarCodigoDeAtivacao(const std::string& codigo, int opcao,
                                                               const std::string& novoCodigo) {
  return Comando("TrocarCodigoDeAtivacao",
                 {{"codigoDeAtivacao", codigo.empty() ? fpOwner.codigoDeAtivacao() : codigo},
                  {"opcao", std::to_string(opcao)},
                  {"novoCodigo", novoCodigo},
                  {"confNovoCodigo", novoCodigo}});
}

template <class R>
std::unique_ptr<R> TRUViSATMFe_integrador_XML::NoColchete(
    const char* nome, const std::function<std::unique_ptr<R>()>& op) {
  fpOwner.DoLog(nome);
  fpOwner.IniciaComando();
  std::unique_ptr<R> resposta;
  try {
    resposta = op();
  } catch (...) {
    fpOwner.FinalizaComando("");
    throw;
  }
  fpOwner.FinalizaComando(resposta ? resposta->XML() : std::string());
  return resposta;
}

std::unique_ptr<TRespostaPagamento> TRUViSATMFe_integrador_XML::EnviarPagamento(TEnviarPagamento& p) {
  return NoColchete<TRespostaPagamento>("EnviarPagamento",
                                        [&] { return integrador_.EnviarPagamento(p); });
}
std::unique_ptr<TRespostaStatusPagamento> TRUViSATMFe_integrador_XML::EnviarStatusPagamento(
    TStatusPagamento& s) {
  return NoColchete<TRespostaStatusPagamento>("EnviarStatusPagamento",
                                              [&] { return integrador_.EnviarStatusPagamento(s); });
}
std::unique_ptr<TRespostaVerificarStatusValidador> TRUViSATMFe_integrador_XML::VerificarStatusValidador(
    TVerificarStatusValidador& v) {
  return NoColchete<TRespostaVerificarStatusValidador>(
      "VerificarStatusValidador", [&] { return integrador_.VerificarStatusValidador(v); });
}
std::unique_ptr<TRetornoRespostaFiscal> TRUViSATMFe_integrador_XML::RespostaFiscal(TRespostaFiscal& r) {
  return NoColchete<TRetornoRespostaFiscal>("RespostaFiscal",
                                            [&] { return integrador_.RespostaFiscal(r); });
}

}  // namespace sat
