#include "app/ws_liberacao_kz.h"

#include <utility>
#include <vector>

#include "common/rede.h"
#include "common/settings.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor {

namespace {

using TMembros = std::vector<std::pair<std::string, std::string>>;

std::string Cabecalho(const std::string& chave) {
  return "{\"header\":{   \"apikey\":\"" + common::EscapaJSON(chave) + "\"},\"dados\":{";
}

// Each member: three blanks, "name":"value"; ", " between members; " }}" after the last.
std::string Monta(const std::string& chave, const TMembros& membros) {
  std::string s = Cabecalho(chave);
  for (std::size_t i = 0; i < membros.size(); ++i) {
    if (i > 0) s += ", ";
    s += "   \"" + membros[i].first + "\":\"" + common::EscapaJSON(membros[i].second) + "\"";
  }
  return s + " }}";
}

// The uploads' single member holds a JSON array, without quotes.
std::string MontaLista(const std::string& chave, const std::string& nome,
                       const std::string& lista) {
  return Cabecalho(chave) + "   \"" + nome + "\": " + lista + " }}";
}

std::string Data(rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); }

struct TResposta {
  std::string Corpo;
  int Status = 0;
  std::string Dados;  // the text after "dados":
};

// Replies whose body is not a JSON object carry nothing to read: a failure, not a status 0.
TResposta Executa(common::TClienteRest& rest, const char* caminho, const std::string& requisicao) {
  const std::string base = common::Settings().UrlApi();
  if (base.empty()) throw rtl::Exception("Endereço da API do fabricante não configurado.");
  const net::THttpResponse r =
      common::PostaRest(rest, base + caminho, requisicao, "application/Json");
  bool objeto = false;
  try {
    objeto = rtl::TJson::Parse(r.Body).IsObject();
  } catch (const rtl::EJsonError&) {
  }
  if (!objeto)
    throw rtl::Exception("Resposta inválida do serviço do fabricante (HTTP " +
                         std::to_string(r.Status) + ").");
  TResposta resposta;
  resposta.Corpo = r.Body;
  resposta.Status = rtl::StrToIntDef(common::LeValorJSON("status", r.Body), 0);
  // The service writes "dados" last; the quote before the key keeps a value holding the word
  // from matching.
  resposta.Dados = common::ExtraiEntre("\"dados", r.Body);
  return resposta;
}

// The code of a record the service created; its "msg" as the failure when it gave none.
int Codigo(const TResposta& r) {
  if (r.Status != 1) return 0;
  const int codigo = rtl::StrToIntDef(common::LeValorJSON("codigo", r.Dados), 0);
  if (codigo == 0) throw rtl::Exception(common::LeValorJSON("msg", r.Corpo));
  return codigo;
}

void Envia(common::TClienteRest& rest, const char* caminho, const std::string& requisicao,
           const char* erroStatus0, const char* prefixo, std::string& cods_ok,
           std::string& cods_erro, std::string& mensagem) {
  cods_ok.clear();
  cods_erro.clear();
  mensagem.clear();
  try {
    const TResposta r = Executa(rest, caminho, requisicao);
    if (r.Status == 1 || r.Status == 0) {
      mensagem = r.Status == 1 ? "OK" : erroStatus0;
      cods_ok = common::LeValorJSON("cods_ok", r.Dados);
      cods_erro = common::LeValorJSON("cods_erro", r.Dados);
    } else {
      // Counted in characters, so that an accented text is never cut inside a character.
      mensagem = rtl::UTF8Copy(common::ExtraiEntre("\"msg", r.Corpo), 1, 1000);
      cods_ok.assign(1, '0');  // g++ 12 misreads = "0" here (-Wrestrict)
    }
  } catch (const rtl::Exception& e) {
    mensagem = "ERRO";
    throw EWsLiberacaoKZ(std::string(prefixo) + e.Message);
  }
}

}  // namespace

std::string MontaConsultaVersao(const std::string& chave, const std::string& cnpj,
                                const std::string& modulo) {
  return Monta(chave, {{"cnpj", cnpj}, {"modulo", modulo}});
}

std::string MontaAtualizaConfiguracao(const std::string& chave, const std::string& cliente,
                                      const std::string& nomecliente, const std::string& usuario,
                                      const std::string& maquina, const std::string& versao,
                                      const std::string& hd, rtl::TDateTime vencimento_certificado,
                                      const std::string& modulo) {
  return Monta(chave, {{"cliente", cliente},
                       {"nomecliente", nomecliente},
                       {"usuario", usuario},
                       {"maquina", maquina},
                       {"versao", versao},
                       {"hd", hd},
                       {"vencimento_certificado",
                        vencimento_certificado == 0 ? "null" : Data(vencimento_certificado)},
                       {"modulo", modulo}});
}

std::string MontaGravaChamado(const std::string& chave, int cliente, const std::string& usuario,
                              const std::string& versao, const std::string& titulo,
                              const std::string& descricao, const std::string& modulo, int urgencia,
                              const std::string& email) {
  return Monta(chave, {{"cliente", std::to_string(cliente)},
                       {"usuario", usuario},
                       {"versao", versao},
                       {"titulo", titulo},
                       {"descricao", descricao},
                       {"modulo", modulo},
                       {"urgencia", std::to_string(urgencia)},
                       {"email", email}});
}

std::string MontaEnviaXmlNota2(const std::string& chave, const std::string& notas) {
  return MontaLista(chave, "notas", notas);
}

std::string MontaEnviaTagContador(const std::string& chave, const std::string& tags) {
  return MontaLista(chave, "tags", tags);
}

std::string MontaGravaDadosNota(const std::string& chave, int cliente, int nfe_aberta,
                                int nfce_aberta, int nfce_contingencia,
                                rtl::TDateTime vencimento_certificado,
                                rtl::TDateTime data_ultima_nota, const std::string& cnpj,
                                const std::string& empresa, const std::string& razao) {
  return Monta(chave, {{"cliente", std::to_string(cliente)},
                       {"cnpj", cnpj},
                       {"empresa", empresa},
                       {"razao", razao},
                       {"nfe_aberta", std::to_string(nfe_aberta)},
                       {"nfce_aberta", std::to_string(nfce_aberta)},
                       {"nfce_contingencia", std::to_string(nfce_contingencia)},
                       {"vencimento_certificado", Data(vencimento_certificado)},
                       {"data_ultima_nota", Data(data_ultima_nota)}});
}

std::string consultaVersao(common::TClienteRest& rest, const std::string& cnpj,
                           const std::string& modulo, bool& versao) {
  versao = false;
  try {
    const TResposta r = Executa(rest, "/v1/consultaVersao.php",
                                MontaConsultaVersao(common::Settings().ChaveApi(), cnpj, modulo));
    if (r.Status == 0) return common::LeValorJSON("msg", r.Corpo);
    if (r.Status != 1) return "Problemas na busca de nova versão!";
    std::string nova = common::LeValorJSON("versao", r.Dados);
    if (nova.empty()) throw rtl::Exception("Resposta do serviço do fabricante sem a versão.");
    versao = true;
    return nova;
  } catch (const rtl::Exception& e) {
    return "ERRO : " + e.Message;
  }
}

bool atualizaconfiguracao(common::TClienteRest& rest, const std::string& cliente,
                          const std::string& nomecliente, const std::string& usuario,
                          const std::string& maquina, const std::string& versao,
                          const std::string& hd, rtl::TDateTime vencimento_certificado,
                          const std::string& modulo) {
  try {
    return Executa(rest, "/v1/enviaVersaoMaquina.php",
                   MontaAtualizaConfiguracao(common::Settings().ChaveApi(), cliente, nomecliente,
                                             usuario, maquina, versao, hd, vencimento_certificado,
                                             modulo))
               .Status == 1;
  } catch (const rtl::Exception&) {
    return false;  // the installation report never stops its caller
  }
}

int gravaChamado(common::TClienteRest& rest, int cliente, const std::string& usuario,
                 const std::string& versao, const std::string& titulo, const std::string& descricao,
                 const std::string& modulo, int urgencia, const std::string& email) {
  try {
    return Codigo(Executa(rest, "/v1/gravaChamado.php",
                          MontaGravaChamado(common::Settings().ChaveApi(), cliente, usuario, versao,
                                            titulo, descricao, modulo, urgencia, email)));
  } catch (const rtl::Exception& e) {
    throw EWsLiberacaoKZ("Erro ao gravar chamado: " + e.Message);
  }
}

void EnviaXmlNota2(common::TClienteRest& rest, const std::string& notas, std::string& cods_ok,
                   std::string& cods_erro, std::string& mensagem) {
  Envia(rest, "/v1/EnviaXmlNota2.php", MontaEnviaXmlNota2(common::Settings().ChaveApi(), notas),
        "ERRO", "Erro ao enviar nota para o portal do contador: ", cods_ok, cods_erro, mensagem);
}

void EnviaTagContador(common::TClienteRest& rest, const std::string& tags, std::string& cods_ok,
                      std::string& cods_erro, std::string& mensagem) {
  Envia(rest, "/v1/EnviaTagContador.php",
        MontaEnviaTagContador(common::Settings().ChaveApi(), tags),
        "ERRO AO ENVIAR TAGS PARA SERVIDOR.",
        "Erro ao enviar tags para o portal do contador: ", cods_ok, cods_erro, mensagem);
}

int gravaDadosNota(common::TClienteRest& rest, int cliente, int nfe_aberta, int nfce_aberta,
                   int nfce_contingencia, rtl::TDateTime vencimento_certificado,
                   rtl::TDateTime data_ultima_nota, const std::string& cnpj,
                   const std::string& empresa, const std::string& razao) {
  try {
    return Codigo(
        Executa(rest, "/v1/gravaDadosNota.php",
                MontaGravaDadosNota(common::Settings().ChaveApi(), cliente, nfe_aberta, nfce_aberta,
                                    nfce_contingencia, vencimento_certificado, data_ultima_nota,
                                    cnpj, empresa, razao)));
  } catch (const rtl::Exception& e) {
    throw EWsLiberacaoKZ("Erro ao gravar informações da nota: " + e.Message);
  }
}

}  // namespace monitor
