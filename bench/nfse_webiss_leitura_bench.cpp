// WebISS 1.00's answer to a batch query of 50 notes as its .NET service sends it: the ABRASF 1
// answer in the vendor's namespace, pretty-printed, escaped inside "ConsultarLoteRpsResult"
// of the SOAP Body. Measured: the WebISS client's cleaning and extraction of the answer
// (entities decoded, declaration and blanks between tags removed, line breaks normalised, the
// answer tags followed) and the provider's reading of it into 50 notes. Next to it the floor:
// one bare libxml2 parse of the same raw answer. scripts/bench holds the limit.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_parse.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/webiss_abrasf.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kNotasWebISS = 50;

// The base's answer extraction, reached through its member pointer as the pipeline reaches it.
struct TExtracaoWebISS : nfse::TRUViNFSeXWebservice {
  using nfse::TRUViNFSeXWebservice::ExtrairRetorno;
};

// The ABRASF 1.00 note of the fixtures, numbered.
std::string NotaWebISS(const std::string& modelo, int numero) {
  const auto numerar = [](const std::string& s, const std::string& de, int para) {
    return rtl::StringReplace(s, "<Numero>" + de + "</Numero>",
                              "<Numero>" + std::to_string(para) + "</Numero>", 0);
  };
  return numerar(numerar(modelo, "123", 100 + numero), "15", numero);
}

const std::string& RespostaWebISS() {
  static const std::string resposta = [] {
    std::string modelo = nfse::RemoverDeclaracaoXML(
        qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf1/compnfse_retida.xml")));
    modelo = rtl::StringReplace(
        modelo, " xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"", "", 0);
    std::string a = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ConsultarLoteRpsResposta "
                    "xmlns=\"http://www.abrasf.org.br/nfse\">\r\n  <ListaNfse>\r\n";
    for (int i = 1; i <= kNotasWebISS; ++i) a += "    " + NotaWebISS(modelo, i) + "\r\n";
    a += "  </ListaNfse>\r\n</ConsultarLoteRpsResposta>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\""
           "http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><ConsultarLoteRpsResponse "
           "xmlns=\"http://tempuri.org/\"><ConsultarLoteRpsResult>" +
           nfse::EscaparValorXml(a) +
           "</ConsultarLoteRpsResult></ConsultarLoteRpsResponse></s:Body></s:Envelope>";
  }();
  return resposta;
}

void BM_LimparELerConsultaLoteWebISS50Notas(benchmark::State& state) {
  qvtest::TTempDir pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=WebISS\r\n"
                         "Versao=1.00\r\nProRecepcionar=https://127.0.0.1:1/webiss\r\n"
                         "HomRecepcionar=https://127.0.0.1:1/webiss\r\n");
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
  c.Geral().SetCodigoMunicipio(3106200);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderWebISS*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the WebISS provider was not made");
  const std::string& resposta = RespostaWebISS();
  const auto extrair = &TExtracaoWebISS::ExtrairRetorno;
  nfse::TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps;
  for (auto _ : state) {
    nfse.NotasFiscais().Clear();
    r.Clear();
    std::unique_ptr<nfse::TRUViNFSeXWebservice> cliente =
        provedor->CriarClienteWebService(nfse::tmConsultarLote);
    r.ArquivoRetorno =
        ((*cliente).*extrair)(resposta, {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"});
    provedor->TratarRetornoConsultaLoteRps(r);
    if (r.Erros.Count() > 0 || nfse.NotasFiscais().Count() != kNotasWebISS) {
      state.SkipWithError("the answer was not read into 50 notes");
      break;
    }
    benchmark::DoNotOptimize(nfse.NotasFiscais().Items(kNotasWebISS - 1).NFSe().Numero);
  }
}
BENCHMARK(BM_LimparELerConsultaLoteWebISS50Notas)->Unit(benchmark::kMillisecond);

void BM_ParseLibxml2DaRespostaWebISS(benchmark::State& state) {
  const std::string& resposta = RespostaWebISS();
  for (auto _ : state) bench::ParseNu(resposta);
}
BENCHMARK(BM_ParseLibxml2DaRespostaWebISS)->Unit(benchmark::kMillisecond);

}  // namespace
