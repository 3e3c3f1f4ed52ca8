// ISSSJP's answer to a batch query of 50 notes as its server sends it: the ABRASF 1 answer in
// its version-3 namespaces, prefixed and pretty-printed, escaped inside the "return" element
// of the SOAP Body. Measured: the ISSSJP client's cleaning and extraction of the answer
// (entities decoded, declaration, blanks between tags and standard prefixes removed, the
// answer tags followed) and the provider's reading of it into 50 notes. Next to it the floor:
// one bare libxml2 parse of the same raw answer. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <memory>
#include <regex>
#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/abrasf1_familia.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kNotas = 50;
constexpr const char* kBase = "https://ns.exemplo.invalid/isssjp";

// The base's answer extraction, reached through its member pointer as the pipeline reaches it.
struct TExtracao : nfse::TRUViNFSeXWebservice {
  using nfse::TRUViNFSeXWebservice::ExtrairRetorno;
};

// The ABRASF 1.00 note of the fixtures under the types prefix, numbered.
std::string Nota(const std::string& modelo, int numero) {
  const auto numerar = [](const std::string& s, const std::string& de, int para) {
    return rtl::StringReplace(s, "<ns4:Numero>" + de + "</ns4:Numero>",
                              "<ns4:Numero>" + std::to_string(para) + "</ns4:Numero>", 0);
  };
  return numerar(numerar(modelo, "123", 100 + numero), "15", numero);
}

const std::string& Resposta() {
  static const std::string resposta = [] {
    std::string modelo = nfse::RemoverDeclaracaoXML(
        qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/compnfse_retida.xml")));
    modelo = rtl::StringReplace(
        modelo, " xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"", "", 0);
    modelo = std::regex_replace(modelo, std::regex("<(/?)([A-Za-z])"), "<$1ns4:$2");
    std::string a = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ns3:ConsultarLoteRpsResposta"
                    " xmlns:ns3=\"" + std::string(kBase) +
                    "/servico_consultar_lote_rps_resposta_v03.xsd\" xmlns:ns4=\"" + kBase +
                    "/tipos_v03.xsd\">\n  <ns3:ListaNfse>\n";
    for (int i = 1; i <= kNotas; ++i) a += Nota(modelo, i) + "\n";
    a += "  </ns3:ListaNfse>\n</ns3:ConsultarLoteRpsResposta>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\""
           "http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:"
           "nfse_ConsultarLoteRpsV3Response xmlns:ns2=\"" + std::string(kBase) +
           "\"><return>" + nfse::EscaparValorXml(a) +
           "</return></ns2:nfse_ConsultarLoteRpsV3Response></soap:Body></soap:Envelope>";
  }();
  return resposta;
}

void BM_LimparELerConsultaLoteISSSJP50Notas(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[ISSSJP]\r\nProNameSpace=" + std::string(kBase) + "\r\nHomNameSpace=" +
                             kBase + "\r\n[4125506]\r\nNome=Sao Jose dos Pinhais\r\nUF=PR\r\n"
                             "Provedor=ISSSJP\r\nVersao=1.00\r\nProRecepcionar="
                             "https://127.0.0.1:1/sjp\r\nHomRecepcionar=https://127.0.0.1:1/sjp\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSalvar(false);
  c.WebServices().SetSalvar(false);
  c.Arquivos().SetSalvar(false);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Geral().Emitente().CNPJ = "11222333000181";
  c.Geral().Emitente().InscMun = "1234567";
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(4125506);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderISSSJP*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the ISSSJP provider was not made");
  const std::string& resposta = Resposta();
  const auto extrair = &TExtracao::ExtrairRetorno;
  nfse::TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps;
  for (auto _ : state) {
    nfse.NotasFiscais().Clear();
    r.Clear();
    std::unique_ptr<nfse::TRUViNFSeXWebservice> cliente =
        provedor->CriarClienteWebService(nfse::tmConsultarLote);
    r.ArquivoRetorno =
        ((*cliente).*extrair)(resposta, {"return", "ConsultarLoteRpsResposta"});
    provedor->TratarRetornoConsultaLoteRps(r);
    if (r.Erros.Count() > 0 || nfse.NotasFiscais().Count() != kNotas) {
      state.SkipWithError("the answer was not read into 50 notes");
      break;
    }
    benchmark::DoNotOptimize(nfse.NotasFiscais().Items(kNotas - 1).NFSe().Numero);
  }
}
BENCHMARK(BM_LimparELerConsultaLoteISSSJP50Notas)->Unit(benchmark::kMillisecond);

void BM_ParseLibxml2DaRespostaISSSJP(benchmark::State& state) {
  const std::string& resposta = Resposta();
  for (auto _ : state) bench::ParseNu(resposta);
}
BENCHMARK(BM_ParseLibxml2DaRespostaISSSJP)->Unit(benchmark::kMillisecond);

}  // namespace
