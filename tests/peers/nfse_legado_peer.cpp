#include "tests/peers/nfse_legado_peer.h"

#include <ctime>
#include <map>
#include <mutex>

#include "tests/peers/tls_peer.h"

namespace qvtest {

namespace {

constexpr const char* kNsLegado = "http://www.abrasf.org.br/nfse.xsd";

// Where element `nome` (any prefix) starts in `t` from `de`, where its content starts and
// ends, and the end of its end tag; inicio npos when absent. Nested elements of the same
// name are counted.
struct TFaixaLegado {
  size_t inicio = std::string::npos, conteudo = 0, fim = 0, fimConteudo = 0;
};

bool InicioDeTagLegado(const std::string& t, size_t p, const std::string& nome) {
  // "<nome" or "<x:nome" followed by '>', ' ' or '/'.
  size_t q = p + 1;
  const size_t dois = t.find_first_of(":> /", q);
  if (dois != std::string::npos && t[dois] == ':') q = dois + 1;
  if (t.compare(q, nome.size(), nome) != 0) return false;
  const char c = q + nome.size() < t.size() ? t[q + nome.size()] : '\0';
  return c == '>' || c == ' ' || c == '/';
}

TFaixaLegado FaixaLegado(const std::string& t, const std::string& nome, size_t de = 0) {
  TFaixaLegado f;
  for (size_t p = t.find('<', de); p != std::string::npos; p = t.find('<', p + 1)) {
    if (t[p + 1] == '/' || !InicioDeTagLegado(t, p, nome)) continue;
    f.inicio = p;
    break;
  }
  if (f.inicio == std::string::npos) return f;
  f.conteudo = t.find('>', f.inicio) + 1;
  int nivel = 1;
  for (size_t p = t.find('<', f.conteudo); p != std::string::npos; p = t.find('<', p + 1)) {
    if (t[p + 1] == '/') {
      const size_t q = t.find('>', p);
      std::string tag = t.substr(p + 2, q - p - 2);
      if (const size_t c = tag.find(':'); c != std::string::npos) tag = tag.substr(c + 1);
      if (tag == nome && --nivel == 0) {
        f.fimConteudo = p;
        f.fim = q + 1;
        return f;
      }
    } else if (InicioDeTagLegado(t, p, nome) && t[t.find('>', p) - 1] != '/') {
      ++nivel;
    }
  }
  f.inicio = std::string::npos;
  return f;
}

std::string ElementoLegado(const std::string& t, const std::string& nome) {
  const TFaixaLegado f = FaixaLegado(t, nome);
  return f.inicio == std::string::npos ? "" : t.substr(f.inicio, f.fim - f.inicio);
}

std::string ConteudoLegado(const std::string& t, const std::string& nome) {
  const TFaixaLegado f = FaixaLegado(t, nome);
  return f.inicio == std::string::npos ? "" : t.substr(f.conteudo, f.fimConteudo - f.conteudo);
}

// The state of an IBGE municipality code, by its first two digits; "" for none.
std::string UfDoMunicipioLegado(const std::string& municipio) {
  static const char* const kUfs[][2] = {
      {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"},
      {"17", "TO"}, {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"},
      {"26", "PE"}, {"27", "AL"}, {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"},
      {"33", "RJ"}, {"35", "SP"}, {"41", "PR"}, {"42", "SC"}, {"43", "RS"}, {"50", "MS"},
      {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};
  for (const auto& u : kUfs)
    if (municipio.rfind(u[0], 0) == 0) return u[1];
  return "";
}

std::string EscapaLegado(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '<')
      r += "&lt;";
    else if (c == '>')
      r += "&gt;";
    else if (c == '&')
      r += "&amp;";
    else
      r += c;
  }
  return r;
}

std::string DesescapaLegado(std::string s) {
  for (const auto& [de, para] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                 {"&gt;", ">"},
                                 {"&quot;", "\""},
                                 {"&amp;", "&"}})
    for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
      s.replace(p, de.size(), para);
  return s;
}

std::string AgoraLegado() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y-%m-%dT%H:%M:%S", &tm);
  return b;
}

std::string MensagensLegado(const std::string& lista, const std::string& item,
                            const std::string& codigo, const std::string& texto,
                            const std::string& rps = "") {
  return "<" + lista + "><" + item + ">" + rps + "<Codigo>" + codigo + "</Codigo><Mensagem>" +
         EscapaLegado(texto) + "</Mensagem></" + item + "></" + lista + ">";
}

}  // namespace

struct TNFSeLegadoPeer::Impl {
  struct TLoteRecebido {
    std::string numero, protocolo, recebimento;
    std::vector<std::string> rps;  // the signed <Rps> elements
    bool processado = false;
    int faltam = 0;             // requests until it is processed
    std::vector<size_t> notas;  // into emitidas
    std::string erros;          // the MensagemRetornoLote items
  };

  mutable std::mutex m;
  std::vector<TNFSe> emitidas;
  std::map<std::string, size_t> porRps;
  std::map<std::string, int> recebidos;
  std::vector<TLoteRecebido> lotes;
  std::vector<TPedido> pedidos;
  std::string derrubar;
  int processarApos = 0;
  std::string recusaCodigo, recusaTexto;
  std::function<void(const std::string&)> aoEmitir, aoCancelar;
  int numero = 1000, protocolo = 5000;
  std::unique_ptr<TTlsPeer> servidor;

  static std::string ChaveRps(const std::string& identificacao) {
    return ConteudoLegado(identificacao, "Numero") + "/" + ConteudoLegado(identificacao, "Serie") +
           "/" + ConteudoLegado(identificacao, "Tipo");
  }

  // The NFS-e as the layout defines it: its values, the provider and the issuing
  // municipality taken from the declaration, which goes in whole with the RPS's signature.
  std::string CompNfse(const TNFSe& n, const std::string& emissao, const std::string& declaracao,
                       const std::string& cancelamento) const {
    const std::string servico = ConteudoLegado(declaracao, "Servico");
    const std::string valores = ConteudoLegado(servico, "Valores");
    const std::string municipio = ConteudoLegado(servico, "CodigoMunicipio");
    const std::string prestador = ConteudoLegado(declaracao, "Prestador");
    return "<CompNfse xmlns=\"" + std::string(kNsLegado) +
           "\"><Nfse versao=\"2.02\"><InfNfse Id=\"nfse" + n.numero + "\"><Numero>" + n.numero +
           "</Numero><CodigoVerificacao>" + n.codigoVerificacao +
           "</CodigoVerificacao><DataEmissao>" + emissao + "</DataEmissao><ValoresNfse>" +
           "<ValorLiquidoNfse>" + ConteudoLegado(valores, "ValorServicos") +
           "</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>" +
           prestador + "</IdentificacaoPrestador><RazaoSocial>PRESTADOR</RazaoSocial><Endereco>"
           "<CodigoMunicipio>" + municipio + "</CodigoMunicipio></Endereco></PrestadorServico>"
           "<OrgaoGerador><CodigoMunicipio>" + municipio + "</CodigoMunicipio><Uf>" +
           UfDoMunicipioLegado(municipio) + "</Uf></OrgaoGerador><DeclaracaoPrestacaoServico>" +
           declaracao +
           "</DeclaracaoPrestacaoServico></InfNfse></Nfse>" + cancelamento + "</CompNfse>";
  }

  // The RPS of a lote turned into an NFS-e, or refused; the refusal's items go to `erros`.
  void ProcessaRps(const std::string& rps, const std::string& lote, const std::string& prot,
                   std::vector<size_t>& notas, std::string& erros) {
    const std::string identificacao = ElementoLegado(rps, "IdentificacaoRps");
    const std::string chave = ChaveRps(identificacao);
    ++recebidos[chave];
    const auto erro = [&](const std::string& codigo, const std::string& texto) {
      erros += "<MensagemRetornoLote>" + identificacao + "<Codigo>" + codigo +
               "</Codigo><Mensagem>" + EscapaLegado(texto) + "</Mensagem></MensagemRetornoLote>";
    };
    if (rps.find("<SignatureValue>") == std::string::npos)
      return erro("E159", "RPS sem assinatura.");
    if (!recusaCodigo.empty()) {
      erro(recusaCodigo, recusaTexto);
      recusaCodigo.clear();
      return;
    }
    if (porRps.count(chave)) return erro("E10", "RPS já informado.");
    TNFSe n;
    n.numero = std::to_string(++numero);
    n.codigoVerificacao = "CV" + n.numero + "X";
    n.protocolo = prot;
    n.lote = lote;
    n.rps = ConteudoLegado(identificacao, "Numero");
    n.serie = ConteudoLegado(identificacao, "Serie");
    n.tipo = ConteudoLegado(identificacao, "Tipo");
    n.rpsRecebido = rps;
    n.compNfse =
        CompNfse(n, AgoraLegado(),
                 ElementoLegado(rps, "InfDeclaracaoPrestacaoServico") + ElementoLegado(rps, "Signature"),
                 "");
    porRps[chave] = emitidas.size();
    notas.push_back(emitidas.size());
    emitidas.push_back(n);
    if (aoEmitir) aoEmitir(n.numero);
  }

  void Processa(TLoteRecebido& l) {
    for (const std::string& rps : l.rps) ProcessaRps(rps, l.numero, l.protocolo, l.notas, l.erros);
    l.processado = true;
  }

  TLoteRecebido& Recebe(const std::string& msg, bool agora) {
    TLoteRecebido l;
    l.numero = ConteudoLegado(ElementoLegado(msg, "LoteRps"), "NumeroLote");
    l.protocolo = "PROT" + std::to_string(++protocolo);
    l.recebimento = AgoraLegado();
    const std::string lista = ConteudoLegado(msg, "ListaRps");
    for (size_t de = 0;;) {
      const TFaixaLegado f = FaixaLegado(lista, "Rps", de);
      if (f.inicio == std::string::npos) break;
      l.rps.push_back(lista.substr(f.inicio, f.fim - f.inicio));
      de = f.fim;
    }
    l.faltam = agora ? 0 : processarApos;
    lotes.push_back(std::move(l));
    if (lotes.back().faltam == 0) Processa(lotes.back());
    return lotes.back();
  }

  std::string ListaNfse(const TLoteRecebido& l) const {
    std::string r = "<ListaNfse>";
    for (size_t i : l.notas) r += emitidas[i].compNfse;
    return r + "</ListaNfse>";
  }

  std::string Responde(const std::string& op, const std::string& msg) {
    if (op == "RecepcionarLoteRps") {
      const TLoteRecebido& l = Recebe(msg, false);
      return "<EnviarLoteRpsResposta xmlns=\"" + std::string(kNsLegado) + "\"><NumeroLote>" +
             l.numero + "</NumeroLote><DataRecebimento>" + l.recebimento +
             "</DataRecebimento><Protocolo>" + l.protocolo + "</Protocolo></EnviarLoteRpsResposta>";
    }
    if (op == "RecepcionarLoteRpsSincrono") {
      const TLoteRecebido& l = Recebe(msg, true);
      std::string r = "<EnviarLoteRpsSincronoResposta xmlns=\"" + std::string(kNsLegado) +
                      "\"><NumeroLote>" + l.numero + "</NumeroLote><DataRecebimento>" +
                      l.recebimento + "</DataRecebimento><Protocolo>" + l.protocolo +
                      "</Protocolo>";
      r += l.erros.empty() ? ListaNfse(l)
                           : "<ListaMensagemRetornoLote>" + l.erros + "</ListaMensagemRetornoLote>";
      return r + "</EnviarLoteRpsSincronoResposta>";
    }
    if (op == "ConsultarLoteRps") {
      const std::string raiz = "ConsultarLoteRpsResposta";
      const std::string prot = ConteudoLegado(msg, "Protocolo");
      std::string r = "<" + raiz + " xmlns=\"" + kNsLegado + "\">";
      const TLoteRecebido* l = nullptr;
      for (const TLoteRecebido& x : lotes)
        if (x.protocolo == prot) l = &x;
      if (l == nullptr)
        r += MensagensLegado("ListaMensagemRetorno", "MensagemRetorno", "E86",
                             "Número do protocolo de recebimento inexistente.");
      else if (!l->processado)
        r += "<Situacao>2</Situacao>" + MensagensLegado("ListaMensagemRetorno", "MensagemRetorno",
                                                        "E180", "Lote aguardando processamento");
      else if (!l->erros.empty())
        r += "<Situacao>3</Situacao><ListaMensagemRetornoLote>" + l->erros +
             "</ListaMensagemRetornoLote>";
      else
        r += "<Situacao>4</Situacao>" + ListaNfse(*l);
      return r + "</" + raiz + ">";
    }
    if (op == "ConsultarNfsePorRps") {
      const auto it = porRps.find(ChaveRps(ElementoLegado(msg, "IdentificacaoRps")));
      std::string r = "<ConsultarNfseRpsResposta xmlns=\"" + std::string(kNsLegado) + "\">";
      r += it == porRps.end() ? MensagensLegado("ListaMensagemRetorno", "MensagemRetorno", "E92",
                                                "RPS não encontrado.")
                              : emitidas[it->second].compNfse;
      return r + "</ConsultarNfseRpsResposta>";
    }
    if (op == "CancelarNfse") {
      const std::string pedido = ElementoLegado(msg, "Pedido");
      const std::string num = ConteudoLegado(ElementoLegado(pedido, "IdentificacaoNfse"), "Numero");
      std::string r = "<CancelarNfseResposta xmlns=\"" + std::string(kNsLegado) + "\">";
      TNFSe* n = nullptr;
      for (TNFSe& x : emitidas)
        if (x.numero == num) n = &x;
      if (n == nullptr) {
        r += MensagensLegado("ListaMensagemRetorno", "MensagemRetorno", "E78",
                             "Número da NFS-e inexistente na base de dados para o prestador.");
      } else if (n->cancelada) {
        r += MensagensLegado("ListaMensagemRetorno", "MensagemRetorno", "E79",
                             "Essa NFS-e já está cancelada.");
      } else {
        const std::string confirmacao =
            "<Confirmacao>" + pedido + "<DataHora>" + AgoraLegado() + "</DataHora></Confirmacao>";
        n->cancelada = true;
        const std::string fim = "</Nfse>";
        const size_t p = n->compNfse.find(fim) + fim.size();
        n->compNfse.insert(p, "<NfseCancelamento>" + confirmacao + "</NfseCancelamento>");
        r += "<RetCancelamento><NfseCancelamento>" + confirmacao +
             "</NfseCancelamento></RetCancelamento>";
        if (aoCancelar) aoCancelar(n->numero);
      }
      return r + "</CancelarNfseResposta>";
    }
    return "<Resposta>" +
           MensagensLegado("ListaMensagemRetorno", "MensagemRetorno", "E0",
                           "Operação desconhecida.") +
           "</Resposta>";
  }

  TPeerResponse Atender(const TPeerRequest& q) {
    std::lock_guard<std::mutex> l(m);
    // Time passes for the lotes waiting in the queue.
    for (TLoteRecebido& x : lotes)
      if (!x.processado && --x.faltam <= 0) Processa(x);
    TPedido p;
    static const char* const kOperacoes[] = {"RecepcionarLoteRpsSincrono", "RecepcionarLoteRps",
                                             "ConsultarLoteRps", "ConsultarNfsePorRps",
                                             "CancelarNfse"};
    const std::string corpo = ConteudoLegado(q.Body, "Body");
    for (const char* o : kOperacoes)
      if (FaixaLegado(corpo, std::string(o) + "Request").inicio != std::string::npos) {
        p.operacao = o;
        break;
      }
    p.mensagem = ConteudoLegado(q.Body, "nfseDadosMsg");
    if (p.mensagem.rfind("&lt;", 0) == 0) p.mensagem = DesescapaLegado(p.mensagem);
    p.resposta = Responde(p.operacao, p.mensagem);
    TPeerResponse r;
    r.Headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}};
    r.Body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><Resposta "
        "xmlns=\"http://nfse.abrasf.org.br\"><outputXML>" +
        EscapaLegado(p.resposta) + "</outputXML></Resposta></soap:Body></soap:Envelope>";
    if (!derrubar.empty() && derrubar == p.operacao) {
      derrubar.clear();
      // The headers announce the whole answer; half of it goes before the connection closes.
      r.ContentLength = static_cast<int64_t>(r.Body.size());
      r.Body.resize(r.Body.size() / 2);
    }
    pedidos.push_back(std::move(p));
    return r;
  }
};

TNFSeLegadoPeer::TNFSeLegadoPeer() : impl_(std::make_unique<Impl>()) {
  impl_->servidor = std::make_unique<TTlsPeer>(
      [this](const TPeerRequest& q) { return impl_->Atender(q); }, TPeerTls::RequireClientCert);
  impl_->servidor->Start();
}

TNFSeLegadoPeer::~TNFSeLegadoPeer() { impl_->servidor->Stop(); }

std::string TNFSeLegadoPeer::HostPorta() const {
  return "127.0.0.1:" + std::to_string(impl_->servidor->Port());
}

void TNFSeLegadoPeer::DerrubarProximaResposta(const std::string& operacao) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->derrubar = operacao;
}

void TNFSeLegadoPeer::ProcessarLotesApos(int pedidos) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->processarApos = pedidos < 0 ? 0 : pedidos;
}

void TNFSeLegadoPeer::RecusarProximoRps(const std::string& codigo, const std::string& mensagem) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->recusaCodigo = codigo;
  impl_->recusaTexto = mensagem;
}

void TNFSeLegadoPeer::AoEmitir(std::function<void(const std::string&)> f) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->aoEmitir = std::move(f);
}

void TNFSeLegadoPeer::AoCancelar(std::function<void(const std::string&)> f) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->aoCancelar = std::move(f);
}

std::vector<TNFSeLegadoPeer::TNFSe> TNFSeLegadoPeer::Emitidas() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return impl_->emitidas;
}

int TNFSeLegadoPeer::Recebido(const std::string& rps) const {
  std::lock_guard<std::mutex> l(impl_->m);
  const auto it = impl_->recebidos.find(rps);
  return it == impl_->recebidos.end() ? 0 : it->second;
}

std::vector<TNFSeLegadoPeer::TPedido> TNFSeLegadoPeer::Pedidos() const {
  std::lock_guard<std::mutex> l(impl_->m);
  return impl_->pedidos;
}

int TNFSeLegadoPeer::Pedidos(const std::string& operacao) const {
  std::lock_guard<std::mutex> l(impl_->m);
  int n = 0;
  for (const TPedido& p : impl_->pedidos) n += p.operacao == operacao;
  return n;
}

}  // namespace qvtest
