#include "app/tarefas_nfe.h"

#include "app/configura_nfe.h"
#include "app/tela_quorvantix.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nfce.h"
#include "emission/eventos_nota.h"
#include "emission/importador_nota_entrada.h"
#include "emission/notas_recebidas.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/rtl/files.h"
#include "platform/ui/user_interface.h"

#include <chrono>
#include <thread>

namespace monitor {

namespace {

// The services INI that replaces the built-in one, in the program's folder.
constexpr const char* kServicos = "RUViNFeServicos.ini";

}  // namespace

TTarefasNFe::TTarefasNFe() : PastaPrograma(rtl::ProgramPath()) {
  ReenviaNota = [this] {
    emission::TForm_EnviarDFe envio;
    envio.PastaPrograma = PastaPrograma;
    envio.nfe().Configuracoes().Arquivos().SetIniServicos(PastaPrograma + kServicos);
    emission::RespostaEnvioDFe resposta;
    emission::EnviaNFCeContingencia(envio, resposta);
    return TRetornoReenvio{resposta.retMsg, resposta.retCod == emission::kRetSucesso};
  };
  LiquidaEventos = [this] {
    emission::TForm_EnviarDFe envio;
    envio.PastaPrograma = PastaPrograma;
    envio.nfe().Configuracoes().Arquivos().SetIniServicos(PastaPrograma + kServicos);
    return emission::LiquidaEventosNotaAtual(envio);
  };
  ConsultaNotaServico = [this](int codigo) {
    return emission::ConsultaNotaServicoPendente(codigo, PastaPrograma);
  };
  PausaNotaServico = [](uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
  PausaNotasRecebidas = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

namespace {

emission::TAmbienteNotasRecebidas AmbienteTarefasNfe(TForm_TelaQuorvantix& form,
                                           const std::function<void(int)>& pausa) {
  emission::TAmbienteNotasRecebidas a;
  a.nfe = &form.nfe();
  a.empresa = form.parametros.FieldByName("empresa").AsInteger();
  a.cnpj = form.parametros.FieldByName("cnpj").AsString();
  a.uf = form.parametros.FieldByName("uf").AsString();
  a.memo = &form.MemoDados;
  a.progresso = &form.ProgressBar1;
  a.Balao = [](bool erro, const std::string& titulo, const std::string& texto, int ms) {
    ui::Ui().Notify(titulo, texto, erro ? ui::nkError : ui::nkInformation, ms);
  };
  a.ProcessaMensagens = [] { ui::Ui().ProcessMessages(); };
  a.Pausa = pausa;
  return a;
}

}  // namespace

bool TTarefasNFe::ManifestaCiencia(TForm_TelaQuorvantix& form) {
  emission::ManifestaCiencia(AmbienteTarefasNfe(form, PausaNotasRecebidas));
  return true;
}

bool TTarefasNFe::ConsultaNSU(TForm_TelaQuorvantix& form) {
  emission::ConsultaNSU(AmbienteTarefasNfe(form, PausaNotasRecebidas));
  return true;
}

bool TTarefasNFe::BaixaNotasManifestadas(TForm_TelaQuorvantix& form) {
  emission::BaixaNotasManifestadas(AmbienteTarefasNfe(form, PausaNotasRecebidas));
  return true;
}

bool TTarefasNFe::ImportaNotasEntrada(TForm_TelaQuorvantix& form, int empresa) {
  emission::ImportaNotasEntrada(empresa, form.nfe(), &form.MemoDados);
  return true;
}

bool TTarefasNFe::CarregaConfiguracaoNFe(TForm_TelaQuorvantix& form) {
  monitor::CarregaConfiguracaoNFe(form.nfe(), PastaPrograma + "ERP.INI", PastaPrograma,
                                  form.parametros, form.parametros_nota);
  return true;
}

bool TTarefasNFe::EnviaNotasContingencia(TForm_TelaQuorvantix& form) {
  monitor::EnviaNotasContingencia(form, ReenviaNota, LiquidaEventos);
  return true;
}

bool TTarefasNFe::VerificarNFSeAssincrono(TForm_TelaQuorvantix& form) {
  monitor::VerificarNFSeAssincrono(form, ConsultaNotaServico, PausaNotaServico);
  return true;
}

}  // namespace monitor
