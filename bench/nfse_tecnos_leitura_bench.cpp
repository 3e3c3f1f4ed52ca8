// Tecnos 2.01's answer to a synchronous lot of 50 notes as its ASMX service sends it: the
// ABRASF answer escaped inside the operation's Result element, each CompNfse holding
// tcCompNfse/Nfse/InfNfse with its declaration. Measured: the Tecnos client's extraction of
// the answer and the provider's reading of it, each note loaded into the list and saved to
// its file. Next to it the floor: one bare libxml2 parse of the same raw answer.
// scripts/bench holds the limit.
// The notes are saved on tmpfs where there is one: each save ends in an fsync, whose wait is
// the disk's, not ours; on a shared disk it is most of the figure and swings it by half.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

#include "bench/bench_parse.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/tecnos_abrasf.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kNotas = 50;
constexpr const char* kOperacao = "mEnvioLoteRPSSincronoComRetornoLista";

// The base's answer extraction, reached through its member pointer as the pipeline reaches it.
struct TExtracao : nfse::TRUViNFSeXWebservice {
  using nfse::TRUViNFSeXWebservice::ExtrairRetorno;
};

// The fixtures' ABRASF 2 note in Tecnos's tcCompNfse, its NFS-e and RPS numbered.
std::string Nota(const std::string& modelo, int numero) {
  std::string n = rtl::StringReplace(modelo, "<Numero>321</Numero>",
                                     "<Numero>" + std::to_string(1000 + numero) + "</Numero>", 0);
  return rtl::StringReplace(n, "<Numero>15</Numero>",
                            "<Numero>" + std::to_string(numero) + "</Numero>", 0);
}

// A fresh folder on tmpfs (/dev/shm) when the machine has one, else in the temporary folder;
// removed with its files.
class TPastaEmMemoria {
public:
  TPastaEmMemoria() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string modelo = (base / "qvbench-XXXXXX").string();
    if (::mkdtemp(modelo.data()) == nullptr)
      throw std::runtime_error("cannot create a folder under " + base.string());
    path_ = modelo;
  }
  ~TPastaEmMemoria() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TPastaEmMemoria(const TPastaEmMemoria&) = delete;
  TPastaEmMemoria& operator=(const TPastaEmMemoria&) = delete;
  std::string File(const std::string& nome) const { return path_ + "/" + nome; }

private:
  std::string path_;
};

const std::string& Resposta() {
  static const std::string resposta = [] {
    std::string modelo = nfse::RemoverDeclaracaoXML(
        qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf2/compnfse_204_retida.xml")));
    modelo = rtl::StringReplace(modelo, " xmlns=\"http://www.abrasf.org.br/nfse.xsd\"", "", 0);
    modelo = rtl::StringReplace(modelo, "<Nfse ", "<tcCompNfse><Nfse ", 0);
    modelo = rtl::StringReplace(modelo, "</Nfse>", "</Nfse></tcCompNfse>", 0);
    std::string a = "<EnviarLoteRpsSincronoResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">"
                    "<NumeroLote>7</NumeroLote><DataRecebimento>2024-03-14T10:35:12"
                    "</DataRecebimento><Protocolo>TC-7</Protocolo><ListaNfse>\n";
    for (int i = 1; i <= kNotas; ++i) a += Nota(modelo, i) + "\n";
    a += "</ListaNfse></EnviarLoteRpsSincronoResposta>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\""
           "http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" + std::string(kOperacao) +
           "Response xmlns=\"http://tempuri.org/\"><" + kOperacao + "Result>" +
           nfse::EscaparValorXml(a) + "</" + kOperacao + "Result></" + kOperacao +
           "Response></soap:Body></soap:Envelope>";
  }();
  return resposta;
}

void BM_LerCarregarESalvarRespostaTecnos50Notas(benchmark::State& state) {
  TPastaEmMemoria pasta;
  const std::string ini = pasta.File("servicos.ini");
  qvtest::WriteFile(ini, "[4300406]\r\nNome=Alegrete\r\nUF=RS\r\nProvedor=Tecnos\r\n"
                         "Versao=2.01\r\nProRecepcionar=http://127.0.0.1:1/ws\r\n"
                         "HomRecepcionar=http://127.0.0.1:1/ws\r\n");
  nfse::TRUViNFSeX nfse;
  nfse::TConfiguracoesNFSe& c = nfse.Configuracoes();
  c.Geral().SetSalvar(false);
  c.WebServices().SetSalvar(false);
  // Each returned note is saved to its file, as an emission saves it.
  c.Arquivos().SetSalvar(true);
  c.Arquivos().SetPathSalvar(pasta.File("salvar"));
  c.Arquivos().SetPathNFSe(pasta.File("nfse"));
  c.Geral().Emitente().CNPJ = "11222333000181";
  c.Geral().Emitente().InscMun = "1234567";
  c.Arquivos().SetIniServicos(ini);
  nfse.LerCidades();
  c.Geral().SetCodigoMunicipio(4300406);
  auto* provedor = dynamic_cast<nfse::TRUViNFSeProviderTecnos201*>(nfse.Provider());
  if (provedor == nullptr) throw std::runtime_error("the Tecnos 2.01 provider was not made");
  const std::string& resposta = Resposta();
  const auto extrair = &TExtracao::ExtrairRetorno;
  nfse::TNFSeEmiteResponse& r = nfse.WebService().Emite;
  for (auto _ : state) {
    nfse.NotasFiscais().Clear();
    r.Clear();
    r.ModoEnvio = nfse::meLoteSincrono;
    std::unique_ptr<nfse::TRUViNFSeXWebservice> cliente =
        provedor->CriarClienteWebService(nfse::tmRecepcionarSincrono);
    r.ArquivoRetorno = ((*cliente).*extrair)(
        resposta, {std::string(kOperacao) + "Result", "EnviarLoteRpsSincronoComDadosResposta"});
    provedor->TratarRetornoEmitir(r);
    if (r.Erros.Count() > 0 || nfse.NotasFiscais().Count() != kNotas ||
        r.Resumos.Count() != kNotas || r.Resumos.Items(kNotas - 1).NumeroRps != "50" ||
        !std::filesystem::exists(nfse.NotasFiscais().Items(kNotas - 1).NomeArq)) {
      state.SkipWithError("the answer was not read into 50 saved notes");
      break;
    }
    benchmark::DoNotOptimize(nfse.NotasFiscais().Items(kNotas - 1).NFSe().Numero);
  }
}
BENCHMARK(BM_LerCarregarESalvarRespostaTecnos50Notas)->Unit(benchmark::kMillisecond);

void BM_ParseLibxml2DaRespostaTecnos(benchmark::State& state) {
  bench::ParseNuComTamanho(state, Resposta());
}
BENCHMARK(BM_ParseLibxml2DaRespostaTecnos)->Unit(benchmark::kMillisecond);

}  // namespace
