/* A SAT device for the tests: the sixteen exports of the device maker's library, answering
 * as a device would from what it gets. A sale becomes the complete CF-e of that sale (key,
 * number, serial, moment, total of the payments, issuer registry, QR signature) in Base64;
 * the last sale can be cancelled by its key; every answer is kept by session for
 * ConsultarNumeroSessao. EmuladorConfigurar scripts it: "codigoDeAtivacao", "ocupado" (the
 * next commands answer "in processing"), "divergir" (the next N answers carry another
 * session number), "falhar" (the next sale is refused), "perder" (the next N sales or
 * cancellations are carried out and kept by session, but their answer never reaches the
 * caller), "ignorar" (the next N sales or cancellations never reach the device: nothing is
 * done and nothing answered), "reiniciar". EmuladorAoEmitir names a function called once a
 * sale or cancellation is issued, before its answer goes back; EmuladorEstado tells what the
 * device did: "vendas" and "cancelamentos" issued since "reiniciar", "chave" of the last sale.
 * Built without ExtrairLogs (QV_SEM_EXTRAIR_LOGS) or ConsultarUltimaSessaoFiscal
 * (QV_SEM_ULTIMA_SESSAO) for the variants a binding must refuse or accept. Not thread-safe. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define QV_EXPORT __attribute__((visibility("default")))

static char codigo_[64] = "12345678";
static int ocupado_ = 0;
static int divergir_ = 0;
static int falhar_ = 0;
static int nCFe_ = 122;
static char ultimaChave_[64] = "";
static char ultimoEmit_[32] = "";
static char ultimoTotal_[32] = "0.00";
static char ultimoDoc_[32] = "";
static int ultimaSessaoVenda_ = -1;
static int perder_ = 0;
static int ignorar_ = 0;
static int vendas_ = 0;
static int cancelamentos_ = 0;
static char ultimaEmitida_[64] = "";
static void (*aoEmitir_)(const char* comando) = NULL;

#define MEMORIA 32
static struct {
  int sessao;
  char* resposta;
} memoria_[MEMORIA];
static int proxima_ = 0;
static char* ultima_ = NULL;

static const char* kB64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

static char* Base64(const char* s) {
  size_t n = strlen(s), i, j = 0;
  char* r = malloc(4 * ((n + 2) / 3) + 1);
  for (i = 0; i < n; i += 3) {
    unsigned v = (unsigned char)s[i] << 16;
    if (i + 1 < n) v |= (unsigned char)s[i + 1] << 8;
    if (i + 2 < n) v |= (unsigned char)s[i + 2];
    r[j++] = kB64[(v >> 18) & 63];
    r[j++] = kB64[(v >> 12) & 63];
    r[j++] = i + 1 < n ? kB64[(v >> 6) & 63] : '=';
    r[j++] = i + 2 < n ? kB64[v & 63] : '=';
  }
  r[j] = 0;
  return r;
}

/* The text between <tag> and </tag> (first one), copied into out; "" when absent. */
static void Conteudo(const char* xml, const char* tag, char* out, size_t max) {
  char abre[64], fecha[64];
  const char *a, *f;
  snprintf(abre, sizeof abre, "<%s>", tag);
  snprintf(fecha, sizeof fecha, "</%s>", tag);
  out[0] = 0;
  a = strstr(xml, abre);
  if (!a) return;
  a += strlen(abre);
  f = strstr(a, fecha);
  if (!f || f < a || (size_t)(f - a) >= max) return;
  {
    size_t n = (size_t)(f - a);
    memcpy(out, a, n);
    out[n] = 0;
  }
}

/* A growing text. */
typedef struct {
  char* s;
  size_t n, cap;
} Texto;

static void Anexar(Texto* t, const char* s, size_t n) {
  if (n > (size_t)PTRDIFF_MAX) return;
  if (t->n + n + 1 > t->cap) {
    t->cap = (t->n + n + 1) * 2;
    t->s = realloc(t->s, t->cap);
  }
  memcpy(t->s + t->n, s, n);
  t->n += n;
  t->s[t->n] = 0;
}
static void AnexarS(Texto* t, const char* s) { Anexar(t, s, strlen(s)); }

/* xml with `novo` put right after the first `marca` (before it when antes). */
static char* Inserir(const char* xml, const char* marca, const char* novo, int antes) {
  const char* p = strstr(xml, marca);
  Texto t = {0};
  if (!p) {
    AnexarS(&t, xml);
    return t.s;
  }
  if (!antes) p += strlen(marca);
  Anexar(&t, xml, (size_t)(p - xml));
  AnexarS(&t, novo);
  AnexarS(&t, p);
  return t.s;
}

static char* Trocar(char* xml, const char* marca, const char* novo, int antes) {
  char* r = Inserir(xml, marca, novo, antes);
  free(xml);
  return r;
}

static void Guardar(int sessao, const char* resposta) {
  free(memoria_[proxima_].resposta);
  memoria_[proxima_].sessao = sessao;
  memoria_[proxima_].resposta = strdup(resposta);
  proxima_ = (proxima_ + 1) % MEMORIA;
}

/* The answer handed back: kept under its session, and carrying another one while told to
 * diverge. */
static const char* Responder(int sessao, const char* resposta) {
  const char* barra;
  Texto t = {0};
  Guardar(sessao, resposta);
  free(ultima_);
  if (divergir_ > 0 && (barra = strchr(resposta, '|')) != NULL) {
    char n[16];
    --divergir_;
    snprintf(n, sizeof n, "%d", sessao + 1);
    AnexarS(&t, n);
    AnexarS(&t, barra);
    ultima_ = t.s;
  } else {
    ultima_ = strdup(resposta);
  }
  return ultima_;
}

static const char* Simples(int sessao, const char* codigo, const char* mensagem) {
  char buf[512];
  if (ocupado_ > 0) {
    --ocupado_;
    snprintf(buf, sizeof buf, "%d|%s|0000|SAT em processamento. Tente novamente.|||", sessao, "06098");
    return Responder(sessao, buf);
  }
  snprintf(buf, sizeof buf, "%d|%s|0000|%s|||", sessao, codigo, mensagem);
  return Responder(sessao, buf);
}

static int CodigoValido(const char* codigo) { return codigo && strcmp(codigo, codigo_) == 0; }

static int DigitoChave(const char* chave43) {
  int soma = 0, peso = 2, i;
  for (i = 42; i >= 0; --i) {
    soma += (chave43[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  soma = 11 - soma % 11;
  return soma >= 10 ? 0 : soma;
}

/* The 44 digits: state, year and month, issuer, model, serial, number, code, check digit. */
static void MontarChave(char* out, const char* cnpj, int numero, int codigo) {
  char digitos[15];
  size_t n = 0, i;
  for (i = 0; cnpj[i] && n < 14; ++i)
    if (cnpj[i] >= '0' && cnpj[i] <= '9') digitos[n++] = cnpj[i];
  memmove(digitos + (14 - n), digitos, n);
  memset(digitos, '0', 14 - n);
  digitos[14] = 0;
  snprintf(out, 64, "352401%.14s59900001234%06d%06d", digitos, numero % 1000000, codigo % 1000000);
  out[43] = (char)('0' + DigitoChave(out));
  out[44] = 0;
}

static double TotalPagamentos(const char* xml) {
  double total = 0;
  const char* p = xml;
  while ((p = strstr(p, "<vMP>")) != NULL) {
    p += 5;
    total += atof(p);
  }
  return total;
}

QV_EXPORT void EmuladorConfigurar(const char* chave, const char* valor) {
  if (strcmp(chave, "codigoDeAtivacao") == 0) snprintf(codigo_, sizeof codigo_, "%s", valor);
  if (strcmp(chave, "ocupado") == 0) ocupado_ = atoi(valor);
  if (strcmp(chave, "divergir") == 0) divergir_ = atoi(valor);
  if (strcmp(chave, "falhar") == 0) falhar_ = atoi(valor);
  if (strcmp(chave, "perder") == 0) perder_ = atoi(valor);
  if (strcmp(chave, "ignorar") == 0) ignorar_ = atoi(valor);
  if (strcmp(chave, "reiniciar") == 0) {
    ocupado_ = divergir_ = falhar_ = perder_ = ignorar_ = vendas_ = cancelamentos_ = 0;
    ultimaEmitida_[0] = 0;
    aoEmitir_ = NULL;
    snprintf(codigo_, sizeof codigo_, "12345678");
  }
}

QV_EXPORT void EmuladorAoEmitir(void (*f)(const char* comando)) { aoEmitir_ = f; }

QV_EXPORT const char* EmuladorEstado(const char* chave) {
  static char buf[64];
  buf[0] = 0;
  if (strcmp(chave, "vendas") == 0) snprintf(buf, sizeof buf, "%d", vendas_);
  if (strcmp(chave, "cancelamentos") == 0) snprintf(buf, sizeof buf, "%d", cancelamentos_);
  if (strcmp(chave, "chave") == 0) snprintf(buf, sizeof buf, "%s", ultimaEmitida_);
  return buf;
}

/* What a sale or cancellation hands back: nothing while its answers are to be lost. */
static const char* Entregar(const char* resposta) {
  if (perder_ > 0) {
    --perder_;
    return "";
  }
  return resposta;
}

/* A sale or cancellation issued: counted, told to the test, then answered. */
static const char* Emitido(const char* comando, int* contador, const char* resposta) {
  ++*contador;
  if (aoEmitir_) aoEmitir_(comando);
  return Entregar(resposta);
}

QV_EXPORT const char* EnviarDadosVenda(int sessao, const char* codigo, const char* dados) {
  char cnpjEmit[32], chave[64], total[32], cpf[32], buf[256], prefixo[1024], totais[640];
  char *xml, *b64;
  Texto r = {0};
  if (ignorar_ > 0) {
    --ignorar_;
    return "";
  }
  if (!CodigoValido(codigo)) return Entregar(Simples(sessao, "06001", "Código de ativação inválido"));
  if (ocupado_ > 0) return Entregar(Simples(sessao, "06098", ""));
  if (falhar_ > 0) {
    --falhar_;
    return Entregar(Simples(sessao, "06010", "Erro de validação do conteúdo."));
  }
  if (!strstr(dados, "<CFe>") || !strstr(dados, "encoding=\"UTF-8\""))
    return Entregar(Simples(sessao, "06010", "Erro de validação do conteúdo."));
  Conteudo(strstr(dados, "<emit>") ? strstr(dados, "<emit>") : dados, "CNPJ", cnpjEmit, sizeof cnpjEmit);
  Conteudo(strstr(dados, "<dest>") ? strstr(dados, "<dest>") : "", "CPF", cpf, sizeof cpf);
  if (!cpf[0]) Conteudo(strstr(dados, "<dest>") ? strstr(dados, "<dest>") : "", "CNPJ", cpf, sizeof cpf);
  ++nCFe_;
  MontarChave(chave, cnpjEmit, nCFe_, sessao);
  snprintf(total, sizeof total, "%.2f", TotalPagamentos(dados));

  xml = strdup(strstr(dados, "<CFe>"));
  snprintf(buf, sizeof buf, "versao=\"0.08\" Id=\"CFe%s\" versaoSB=\"010000\" ", chave);
  xml = Trocar(xml, "<infCFe ", buf, 0);
  snprintf(prefixo, sizeof prefixo,
           "<cUF>35</cUF><cNF>%06d</cNF><mod>59</mod><nserieSAT>900001234</nserieSAT>"
           "<nCFe>%06d</nCFe><dEmi>20240131</dEmi><hEmi>143015</hEmi><cDV>%c</cDV><tpAmb>2</tpAmb>",
           sessao % 1000000, nCFe_, chave[43]);
  xml = Trocar(xml, "<ide>", prefixo, 0);
  xml = Trocar(xml, "<numeroCaixa>", "<assinaturaQRCODE>QVEMUL/QRCODE+ASSINATURA==</assinaturaQRCODE>", 1);
  {
    const char* emit = strstr(xml, "<emit>");
    if (emit) {
      char* depois = Inserir(emit, "</CNPJ>",
                             "<xNome>Mercado Emulado Ltda</xNome><xFant>Emulado</xFant><enderEmit>"
                             "<xLgr>Rua das Flores</xLgr><nro>7</nro><xBairro>Centro</xBairro>"
                             "<xMun>São Paulo</xMun><CEP>01001000</CEP></enderEmit>",
                             0);
      Texto t = {0};
      Anexar(&t, xml, (size_t)(emit - xml));
      AnexarS(&t, depois);
      free(depois);
      free(xml);
      xml = t.s;
    }
  }
  xml = Trocar(xml, "<cRegTribISSQN>", "<cRegTrib>3</cRegTrib>", 1);
  snprintf(totais, sizeof totais, "<ICMSTot><vICMS>0.00</vICMS><vProd>%s</vProd><vDesc>0.00</vDesc>"
                            "<vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vPISST>0.00</vPISST>"
                            "<vCOFINSST>0.00</vCOFINSST><vOutro>0.00</vOutro></ICMSTot><vCFe>%s</vCFe>",
           total, total);
  {
    char* vazio = strstr(xml, "<total/>");
    if (vazio) {
      Texto t = {0};
      Anexar(&t, xml, (size_t)(vazio - xml));
      AnexarS(&t, "<total>");
      AnexarS(&t, totais);
      AnexarS(&t, "</total>");
      AnexarS(&t, vazio + 8);
      free(xml);
      xml = t.s;
    } else {
      xml = Trocar(xml, "<total>", totais, 0);
    }
  }

  {
    Texto doc = {0};
    AnexarS(&doc, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    AnexarS(&doc, xml);
    b64 = Base64(doc.s);
    free(doc.s);
  }
  free(xml);
  snprintf(buf, sizeof buf, "%d|06000|0000|Emitido com sucesso + conteudo notas.|||", sessao);
  AnexarS(&r, buf);
  AnexarS(&r, b64);
  snprintf(buf, sizeof buf, "|20240131143015|CFe%s|%s|%s|QVEMUL/QRCODE+ASSINATURA==", chave, total, cpf);
  AnexarS(&r, buf);
  free(b64);
  snprintf(ultimaChave_, sizeof ultimaChave_, "%s", chave);
  snprintf(ultimoEmit_, sizeof ultimoEmit_, "%s", cnpjEmit);
  snprintf(ultimoTotal_, sizeof ultimoTotal_, "%s", total);
  snprintf(ultimoDoc_, sizeof ultimoDoc_, "%s", cpf);
  snprintf(ultimaEmitida_, sizeof ultimaEmitida_, "%s", chave);
  ultimaSessaoVenda_ = sessao;
  {
    const char* resposta = Responder(sessao, r.s);
    free(r.s);
    return Emitido("EnviarDadosVenda", &vendas_, resposta);
  }
}

QV_EXPORT const char* CancelarUltimaVenda(int sessao, const char* codigo, const char* chave,
                                          const char* dados) {
  char buf[4096], novaChave[64];
  char* b64;
  if (ignorar_ > 0) {
    --ignorar_;
    return "";
  }
  if (!CodigoValido(codigo)) return Entregar(Simples(sessao, "07001", "Código de ativação inválido"));
  if (!ultimaChave_[0] || strncmp(chave, "CFe", 3) != 0 || strcmp(chave + 3, ultimaChave_) != 0 ||
      !strstr(dados, "<CFeCanc>"))
    return Entregar(Simples(sessao, "07007", "Cupom não é o último emitido."));
  ++nCFe_;
  MontarChave(novaChave, ultimoEmit_, nCFe_, sessao);
  snprintf(buf, sizeof buf,
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe versao=\"0.08\" Id=\"CFe%s\" "
           "chCanc=\"CFe%s\"><dEmi>20240131</dEmi><hEmi>143015</hEmi><ide><cUF>35</cUF><cNF>%06d</cNF>"
           "<mod>59</mod><nserieSAT>900001234</nserieSAT><nCFe>%06d</nCFe><dEmi>20240131</dEmi>"
           "<hEmi>150000</hEmi><cDV>%c</cDV><CNPJ>11111111111111</CNPJ><signAC>SGR</signAC>"
           "<assinaturaQRCODE>QVEMUL/CANC==</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide>"
           "<emit><CNPJ>%s</CNPJ><xNome>Mercado Emulado Ltda</xNome><xFant>Emulado</xFant><enderEmit>"
           "<xLgr>Rua das Flores</xLgr><nro>7</nro><xBairro>Centro</xBairro><xMun>Sao Paulo</xMun>"
           "<CEP>01001000</CEP></enderEmit><IE>111111111111</IE></emit><dest>%s%s%s</dest>"
           "<total><vCFe>%s</vCFe></total><infAdic/></infCFe></CFeCanc>",
           novaChave, ultimaChave_, sessao % 1000000, nCFe_, novaChave[43], ultimoEmit_,
           ultimoDoc_[0] ? "<CPF>" : "", ultimoDoc_, ultimoDoc_[0] ? "</CPF>" : "", ultimoTotal_);
  b64 = Base64(buf);
  {
    Texto r = {0};
    char cab[256];
    snprintf(cab, sizeof cab, "%d|07000|0000|Cupom cancelado com sucesso + conteúdo CF-eCanc.|||", sessao);
    AnexarS(&r, cab);
    AnexarS(&r, b64);
    snprintf(cab, sizeof cab, "|20240131150000|CFe%s|%s|%s|QVEMUL/CANC==", novaChave, ultimoTotal_, ultimoDoc_);
    AnexarS(&r, cab);
    free(b64);
    ultimaChave_[0] = 0;
    {
      const char* resposta = Responder(sessao, r.s);
      free(r.s);
      return Emitido("CancelarUltimaVenda", &cancelamentos_, resposta);
    }
  }
}

QV_EXPORT const char* ConsultarNumeroSessao(int sessao, const char* codigo, int consultada) {
  int i;
  if (!CodigoValido(codigo)) return Simples(sessao, "11001", "Código de ativação inválido");
  for (i = 0; i < MEMORIA; ++i)
    if (memoria_[i].resposta && memoria_[i].sessao == consultada) {
      free(ultima_);
      ultima_ = strdup(memoria_[i].resposta);
      if (divergir_ > 0) return Responder(sessao, memoria_[i].resposta);
      return ultima_;
    }
  {
    char buf[128];
    snprintf(buf, sizeof buf, "%d|11003|Sessão não existe|||", sessao);
    free(ultima_);
    ultima_ = strdup(buf);
    return ultima_;
  }
}

QV_EXPORT const char* ConsultarStatusOperacional(int sessao, const char* codigo) {
  char buf[1024];
  if (!CodigoValido(codigo)) return Simples(sessao, "10001", "Código de ativação inválido");
  if (ocupado_ > 0) return Simples(sessao, "10000", "");
  snprintf(buf, sizeof buf,
           "%d|10000|Resposta com Sucesso|0||900001234|DHCP|10.0.0.2|00:11:22:33:44:55|255.255.255.0|"
           "10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|MEDIO|4 Gbytes|100 Mbytes|20240131143015|01.00.00|0.07|"
           "%06d|35240111111111111111599000012340001230000001|35240111111111111111599000012340001230000001|"
           "20240131143015|20240131143015|20230101|20280101|2",
           sessao, nCFe_);
  return Responder(sessao, buf);
}

QV_EXPORT const char* ConsultarSAT(int sessao) { return Simples(sessao, "08000", "SAT em operação"); }

QV_EXPORT const char* AssociarAssinatura(int sessao, const char* codigo, const char* cnpj,
                                         const char* assinatura) {
  (void)cnpj;
  (void)assinatura;
  return CodigoValido(codigo) ? Simples(sessao, "13000", "Assinatura do AC Registrada")
                              : Simples(sessao, "13001", "Código de ativação inválido");
}
QV_EXPORT const char* AtivarSAT(int sessao, int sub, const char* codigo, const char* cnpj, int cUF) {
  (void)sub;
  (void)cnpj;
  (void)cUF;
  return CodigoValido(codigo) ? Simples(sessao, "04000", "Ativado corretamente")
                              : Simples(sessao, "04001", "Código de ativação inválido");
}
QV_EXPORT const char* AtualizarSoftwareSAT(int sessao, const char* codigo) {
  return CodigoValido(codigo) ? Simples(sessao, "14000", "Software Atualizado com Sucesso")
                              : Simples(sessao, "14001", "Código de ativação inválido");
}
QV_EXPORT const char* BloquearSAT(int sessao, const char* codigo) {
  return CodigoValido(codigo) ? Simples(sessao, "16000", "Equipamento SAT bloqueado com sucesso.")
                              : Simples(sessao, "16001", "Código de ativação inválido");
}
QV_EXPORT const char* DesbloquearSAT(int sessao, const char* codigo) {
  return CodigoValido(codigo) ? Simples(sessao, "17000", "Equipamento SAT desbloqueado com sucesso.")
                              : Simples(sessao, "17001", "Código de ativação inválido");
}
QV_EXPORT const char* ComunicarCertificadoICPBRASIL(int sessao, const char* codigo, const char* cert) {
  (void)cert;
  return CodigoValido(codigo) ? Simples(sessao, "05000", "Certificado transmitido com sucesso")
                              : Simples(sessao, "05001", "Código de ativação inválido");
}
QV_EXPORT const char* ConfigurarInterfaceDeRede(int sessao, const char* codigo, const char* dados) {
  if (!CodigoValido(codigo)) return Simples(sessao, "12001", "Código de ativação inválido");
  return strstr(dados, "<config>") ? Simples(sessao, "12000", "Rede Configurada com Sucesso")
                                   : Simples(sessao, "12003", "Erro de validação do conteúdo");
}
QV_EXPORT const char* TesteFimAFim(int sessao, const char* codigo, const char* dados) {
  (void)dados;
  return CodigoValido(codigo) ? Simples(sessao, "09000", "Emitido com sucesso")
                              : Simples(sessao, "09001", "Código de ativação inválido");
}
QV_EXPORT const char* TrocarCodigoDeAtivacao(int sessao, const char* codigo, int opcao,
                                             const char* novo, const char* confirmacao) {
  (void)opcao;
  if (!CodigoValido(codigo)) return Simples(sessao, "18001", "Código de ativação inválido");
  if (strcmp(novo, confirmacao) != 0) return Simples(sessao, "18002", "Confirmação diferente");
  snprintf(codigo_, sizeof codigo_, "%s", novo);
  return Simples(sessao, "18000", "Código de ativação alterado com sucesso.");
}

#ifndef QV_SEM_EXTRAIR_LOGS
QV_EXPORT const char* ExtrairLogs(int sessao, const char* codigo) {
  char buf[512];
  char* b64;
  if (!CodigoValido(codigo)) return Simples(sessao, "15001", "Código de ativação inválido");
  b64 = Base64("20240131143015|SAT|info|Equipamento em operacao\n20240131143016|SAT|info|Venda emitida\n");
  snprintf(buf, sizeof buf, "%d|15000|Transferência completa|||%s", sessao, b64);
  free(b64);
  return Responder(sessao, buf);
}
#endif

#ifndef QV_SEM_ULTIMA_SESSAO
QV_EXPORT const char* ConsultarUltimaSessaoFiscal(int sessao, const char* codigo) {
  int i;
  if (!CodigoValido(codigo)) return Simples(sessao, "19001", "Código de ativação inválido");
  for (i = 0; i < MEMORIA; ++i)
    if (memoria_[i].resposta && memoria_[i].sessao == ultimaSessaoVenda_) {
      free(ultima_);
      ultima_ = strdup(memoria_[i].resposta);
      return ultima_;
    }
  return Simples(sessao, "19003", "Nenhuma sessão fiscal");
}
#endif
