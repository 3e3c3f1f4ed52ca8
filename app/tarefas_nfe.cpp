#include "app/tarefas_nfe.h"

#include "app/configura_nfe.h"
#include "app/tela_quorvantix.h"
#include "emission/enviar_dfe.h"
#include "emission/envia_nfce.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/rtl/files.h"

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
    return resposta.retMsg;
  };
  ConsultaNotaServico = [this](int codigo) {
    return emission::ConsultaNotaServicoPendente(codigo, PastaPrograma);
  };
  PausaNotaServico = [](uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
}

bool TTarefasNFe::CarregaConfiguracaoNFe(TForm_TelaQuorvantix& form) {
  monitor::CarregaConfiguracaoNFe(form.nfe(), PastaPrograma + "ERP.INI", PastaPrograma,
                                  form.parametros, form.parametros_nota);
  return true;
}

bool TTarefasNFe::EnviaNotasContingencia(TForm_TelaQuorvantix& form) {
  monitor::EnviaNotasContingencia(form, ReenviaNota);
  return true;
}

bool TTarefasNFe::VerificarNFSeAssincrono(TForm_TelaQuorvantix& form) {
  monitor::VerificarNFSeAssincrono(form, ConsultaNotaServico, PausaNotaServico);
  return true;
}

}  // namespace monitor
