// The client of the maker's REST service: six operations, each posting one JSON request to
// one path of the API (Settings().UrlApi() + path, the key Settings().ChaveApi()) and
// turning the JSON reply into a plain result. They share the caller's REST client (one
// exchange at a time, main thread only) and set no time-out of their own.
//
// Replies are read alike: "status" (0 when missing or not a whole number), "msg", and the
// text after "dados": (the service writes it last), whose members the operations read. A
// reply of any HTTP status with a JSON body is read (a 500 included); one whose body is not
// a JSON object is a failure, as is an exchange where nothing came back.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace common {
struct TClienteRest;
}

namespace monitor {

// The failures of gravaChamado, gravaDadosNota, EnviaXmlNota2 and EnviaTagContador: the
// operation's prefix ("Erro ao gravar chamado: "...) and the cause's message.
class EWsLiberacaoKZ : public rtl::Exception {
public:
  using Exception::Exception;
};

// The newest version of `modulo` for the installation `cnpj`. `versao` tells whether the text
// is a version (the service answered status 1); otherwise it is the reply's "msg" (status 0),
// "Problemas na busca de nova versão!" (any other status) or "ERRO : " + the failure's
// message. Never raises.
std::string consultaVersao(common::TClienteRest& rest, const std::string& cnpj,
                           const std::string& modulo, bool& versao);

// Reports the installation. True when the service answered status 1; false otherwise and on
// any failure. A zero certificate date is sent as the text null.
bool atualizaconfiguracao(common::TClienteRest& rest, const std::string& cliente,
                          const std::string& nomecliente, const std::string& usuario,
                          const std::string& maquina, const std::string& versao,
                          const std::string& hd, rtl::TDateTime vencimento_certificado,
                          const std::string& modulo);

// Opens a support ticket and returns its code; 0 when the service answered a status other
// than 1. EWsLiberacaoKZ "Erro ao gravar chamado: " + cause, also when status 1 carries code 0
// (the cause is then the reply's "msg").
int gravaChamado(common::TClienteRest& rest, int cliente, const std::string& usuario,
                 const std::string& versao, const std::string& titulo, const std::string& descricao,
                 const std::string& modulo, int urgencia, const std::string& email);

// Uploads a batch to the accountant portal; `notas` / `tags` is a JSON array, sent as it is.
// Status 1: mensagem "OK"; status 0: "ERRO" (EnviaXmlNota2) or "ERRO AO ENVIAR TAGS PARA
// SERVIDOR." (EnviaTagContador); both with cods_ok and cods_erro from "dados" (comma-separated
// codes, "0" for none). Any other status: mensagem the first 1000 characters of the reply
// after msg":, cods_ok "0", cods_erro "". On failure mensagem is "ERRO" and EWsLiberacaoKZ is
// raised with "Erro ao enviar nota para o portal do contador: " / "Erro ao enviar tags para
// o portal do contador: " + cause.
void EnviaXmlNota2(common::TClienteRest& rest, const std::string& notas, std::string& cods_ok,
                   std::string& cods_erro, std::string& mensagem);
void EnviaTagContador(common::TClienteRest& rest, const std::string& tags, std::string& cods_ok,
                      std::string& cods_erro, std::string& mensagem);

// Records a company's note counters and returns the record's code; 0 when the service
// answered a status other than 1. EWsLiberacaoKZ "Erro ao gravar informações da nota: " +
// cause, also when status 1 carries code 0. Both dates are sent "yyyy-mm-dd".
int gravaDadosNota(common::TClienteRest& rest, int cliente, int nfe_aberta, int nfce_aberta,
                   int nfce_contingencia, rtl::TDateTime vencimento_certificado,
                   rtl::TDateTime data_ultima_nota, const std::string& cnpj,
                   const std::string& empresa, const std::string& razao);

// --- The request texts, as the operations send them with the API key `chave` ------------
// One JSON object in a fixed layout (blanks included); every value is escaped as a JSON
// string, except the uploads' arrays, which go as they are:
//   {"header":{   "apikey":"KEY"},"dados":{   "cnpj":"V1",    "modulo":"V2" }}
//   {"header":{   "apikey":"KEY"},"dados":{   "notas": [...] }}
std::string MontaConsultaVersao(const std::string& chave, const std::string& cnpj,
                                const std::string& modulo);
std::string MontaAtualizaConfiguracao(const std::string& chave, const std::string& cliente,
                                      const std::string& nomecliente, const std::string& usuario,
                                      const std::string& maquina, const std::string& versao,
                                      const std::string& hd, rtl::TDateTime vencimento_certificado,
                                      const std::string& modulo);
std::string MontaGravaChamado(const std::string& chave, int cliente, const std::string& usuario,
                              const std::string& versao, const std::string& titulo,
                              const std::string& descricao, const std::string& modulo, int urgencia,
                              const std::string& email);
std::string MontaEnviaXmlNota2(const std::string& chave, const std::string& notas);
std::string MontaEnviaTagContador(const std::string& chave, const std::string& tags);
std::string MontaGravaDadosNota(const std::string& chave, int cliente, int nfe_aberta,
                                int nfce_aberta, int nfce_contingencia,
                                rtl::TDateTime vencimento_certificado,
                                rtl::TDateTime data_ultima_nota, const std::string& cnpj,
                                const std::string& empresa, const std::string& razao);

}  // namespace monitor
