#include "boleto/bancos/banco_pine.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences of the CNAB 400 detail (columns 109-110); 01 (entry confirmed in the CIP)
// reads as 02.
constexpr TOcorrenciaBanco kOcorrenciasPine[] = {
    SoLeitura(1, toRetornoRegistroConfirmado),
    Ocorrencia(2, toRetornoRegistroConfirmado, "Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "Liquidação Normal"),
    Ocorrencia(8, toRetornoLiquidadoEmCartorio, "Liquidação em Cartório"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "Baixa Automática"),
    Ocorrencia(10, toRetornoBaixaPorTerSidoLiquidado, "Baixa por ter sido liquidado"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "Confirma Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "Vencimento Alterado"),
    Ocorrencia(15, toRetornoBaixaRejeitada, "Baixa Rejeitada"),
    Ocorrencia(16, toRetornoInstrucaoRejeitada, "Instrução Rejeitada"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "Confirma Recebimento de Ordem de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "Confirma Recebimento de Ordem de Sustação"),
    Ocorrencia(22, toRetornoAlteracaoSeuNumero, "Seu número alterado"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "Título enviado para cartório"),
    Ocorrencia(24, toRetornoRecebimentoInstrucaoNaoProtestar, "Confirma recebimento de ordem de não protestar"),
    Ocorrencia(28, toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira, "Débito de Tarifas/Custas – Correspondentes"),
    Ocorrencia(40, toRetornoTarifaDeRelacaoDasLiquidacoes, "Tarifa de Entrada (debitada na Liquidação)"),
    Ocorrencia(43, toRetornoBaixaPorProtesto, "Baixado por ter sido protestado"),
    Ocorrencia(96, toRetornoTarifaInstrucao, "Tarifa Sobre Instruções – Mês anterior"),
    Ocorrencia(97, toRetornoTarifaMensalBaixasCarteira, "Tarifa Sobre Baixas – Mês Anterior"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasPine{.Comum = kOcorrenciasPine};

// Movement codes of the detail (columns 109-110); what no row lists registers the title.
constexpr TOcorrenciaBanco kMovimentosPine[] = {
    Ocorrencia(2, toRemessaBaixar),
    Ocorrencia(4, toRemessaConcederAbatimento),
    Ocorrencia(5, toRemessaCancelarAbatimento),
    Ocorrencia(6, toRemessaAlterarVencimento),
    Ocorrencia(9, toRemessaProtestar),
    Ocorrencia(10, toRemessaNaoProtestar),
    Ocorrencia(18, toRemessaSustarProtesto),
    Ocorrencia(47, toRemessaAlterarValorTitulo),
};
constexpr TTabelaOcorrencias kTabelaMovimentosPine{
    .Comum = kMovimentosPine,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosPine{
    .Nome = "Pine",
    .Numero = 643,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 6,
    .TamanhoCarteira = 3,
    .Ocorrencias = &kTabelaOcorrenciasPine,
    .MovimentosLidos = &kTabelaMovimentosPine,
    .MovimentosEscritos = &kTabelaMovimentosPine,
};

constexpr TDadosBanco kDadosPineBradesco{
    .Nome = "Bradesco",
    .Numero = 237,
    .Digito = 2,
    .NumeroCorrespondente = 643,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 6,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasPine,
    .MovimentosLidos = &kTabelaMovimentosPine,
    .MovimentosEscritos = &kTabelaMovimentosPine,
};

constexpr TMotivo kMotivosBaixaRejeitadaPine[] = {
    {5, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {6, "06-Solicitação de baixa para título não registrado no sistema"},
    {8, "08-Solicitação de baixa para título em float"},
};
constexpr TMotivo kMotivosInstrucaoRejeitadaPine[] = {
    {4, "04-Data de vencimento não numérica ou inválida"},
    {5, "05-Data de Vencimento inválida ou fora do prazo mínimo s"},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Campo livre não informado"},
    {21, "21-Título não registrado no sistema"},
    {22, "22-Título baixado ou liquidado"},
    {26, "26-Espécie de documento inválida "},
    {27, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {28, "28-Título tem instrução de cartório ativa"},
    {29, "29-Título não tem instrução de carteira ativa"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Título Descontado – Instrução não permitida para a carteira"},
    {38, "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {39, "39-Título em cartório"},
    {40, "40-Instrução recusada – Reprovado no Represamento para Análise"},
    {44, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto "
         "inválido."},
    {99, "99-Ocorrência desconhecida na remessa."},
};
constexpr TMotivo kMotivosRegistroRecusadoPine[] = {
    {3, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado "},
    {4, "04-Sigla do Estado inválida "},
    {5, "05-Data de Vencimento inválida ou fora do prazo mínimo s"},
    {6, "06-Código do Banco inválido "},
    {8, "08-Nome do sacado não informado "},
    {10, "10-Logradouro não informado"},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Valor de IOF não numérico"},
    {21, "21-Movimento para título não cadastrado no sistema "},
    {22, "22-Valor de desconto + abatimento maior que o valor do título "},
    {25, "25-CNPJ ou CPF do sacado inválido (aceito com restrições) "},
    {26, "26-Espécie de documento inválida "},
    {27, "27-Data de emissão do título inválida"},
    {28, "28-Seu número não informado"},
    {29, "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {30, "30-Valor do título não numérico ou inválido "},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título "},
    {38, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {39, "39-Valor de abatimento não numérico"},
    {42, "42-Título já existente em nossos registros. Nosso número não aceito "},
    {43, "43-Título enviado em duplicidade nesse movimento "},
    {44, "44-Título zerado ou em branco; ou não numérico na remessa "},
    {46, "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido "},
    {52, "52-Sacador/Avalista não informado"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {54, "54-Banco informado não é nosso correspondente 140-142"},
    {55, "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {56, "56-Nosso número no correspondente não foi informado"},
    {57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto "
         "inválido"},
    {58, "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {60, "60-CNPJ/CPF do sacado inválido – título recusado"},
    {87, "87-Excede Prazo máximo entre emissão e vencimento"},
};

constexpr TEspecieBanco kEspeciesPine[] = {
    {"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"}, {"RE", "05"},
    {"AS", "08"}, {"DS", "12"}, {"CD", "31"}, {"OU", "99"},
};

// Header (type 0), CNAB 400 — Banco Pine, "Layout de Cobrança CNAB 400".
constexpr TCampoCnab kHeader400Pine[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e literal remessa"},
    {12, 26, 'X', "Literal serviço"},
    {27, 46, 'X', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Pine[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, 'X', "CNPJ/CPF da empresa"},
    {18, 37, 'X', "Código da empresa"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 89, 'X', "Nosso número"},
    {90, 90, '9', "Código da multa"},
    {91, 103, '9', "Valor ou percentual da multa"},
    {104, 105, '9', "Dias para a multa"},
    {106, 107, 'X', "Brancos"},
    {108, 108, 'X', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, 'X', "Instrução 1"},
    {159, 160, 'X', "Instrução 2"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, 'X', "CNPJ/CPF do sacado"},
    {235, 264, 'X', "Nome do sacado"},
    {265, 274, 'X', "Brancos"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, 'B', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 391, 'X', "Sacador/avalista ou mensagem"},
    {392, 393, '9', "Dias para protesto"},
    {394, 394, '9', "Zero"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Message (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400Pine[] = {
    {1, 347, 'X', "Identificação do registro e mensagens"},
    {348, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// NF-e (type 4), CNAB 400 — same layout: three slots of number, value, date and key.
constexpr TCampoCnab kNFe400Pine[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 16, 'X', "Número da NF-e 1"},
    {17, 29, '9', "Valor da NF-e 1"},
    {30, 37, '9', "Data de emissão da NF-e 1"},
    {38, 81, '9', "Chave da NF-e 1"},
    {82, 96, 'X', "Número da NF-e 2"},
    {97, 109, '9', "Valor da NF-e 2"},
    {110, 117, '9', "Data de emissão da NF-e 2"},
    {118, 161, '9', "Chave da NF-e 2"},
    {162, 176, 'X', "Número da NF-e 3"},
    {177, 189, '9', "Valor da NF-e 3"},
    {190, 197, '9', "Data de emissão da NF-e 3"},
    {198, 241, '9', "Chave da NF-e 3"},
    {242, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Guarantor (type 5), CNAB 400 — same layout.
constexpr TCampoCnab kAvalista400Pine[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 121, 'X', "Brancos"},
    {122, 123, '9', "Tipo de inscrição do sacador/avalista"},
    {124, 137, 'X', "CNPJ/CPF do sacador/avalista"},
    {138, 177, 'X', "Endereço do sacador/avalista"},
    {178, 189, 'X', "Bairro do sacador/avalista"},
    {190, 197, 'X', "CEP do sacador/avalista"},
    {198, 212, 'X', "Cidade do sacador/avalista"},
    {213, 214, 'X', "UF do sacador/avalista"},
    {215, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400Pine[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Pine[] = {
    {"Header", 400, Marca400('0'), kHeader400Pine},
    {"Transação", 400, Marca400('1'), kDetalhe400Pine},
    {"Mensagem", 400, Marca400('2'), kMensagem400Pine},
    {"Notas fiscais", 400, Marca400('4'), kNFe400Pine},
    {"Sacador/avalista", 400, Marca400('5'), kAvalista400Pine},
    {"Trailer", 400, Marca400('9'), kTrailer400Pine},
};

std::string InscricaoPine(TRUViPessoa pessoa) { return pessoa == pFisica ? "01" : "02"; }
std::string DocumentoPine(const std::string& documento) { return ZerosEsquerda(Documento(documento), 14); }

bool Instrucao94(const TRUViTitulo& titulo) {
  return rtl::Trim(titulo.Instrucao1) == "94" || rtl::Trim(titulo.Instrucao2) == "94";
}

std::string InstrucaoPine(const std::string& instrucao) { return ZerosEsquerda(rtl::Trim(instrucao), 2); }

std::string CodToEspecieDocPine(int64_t codigo);

}  // namespace

TRUViBancoPine::TRUViBancoPine(TRUViBanco& owner) : TRUViBancoPine(owner, kDadosPine, false) {}

TRUViBancoPine::TRUViBancoPine(TRUViBanco& owner, const TDadosBanco& dados, bool correspondente)
    : TRUViBancoClass(owner, dados), fCorrespondente(correspondente) {}

std::span<const TRegistroCnab> TRUViBancoPine::RegistrosCnab() const { return kRegistros400Pine; }

std::string TRUViBancoPine::GetLocalPagamento() {
  return fCorrespondente ? "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso"
                         : "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL";
}

std::string TRUViBancoPine::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.Documento = Cedente().Agencia() + titulo.Carteira() + titulo.NossoNumero();
  fpModulo.MultiplicadorInicial = 1;
  fpModulo.MultiplicadorFinal = 2;
  fpModulo.MultiplicadorAtual = 2;
  fpModulo.FormulaDigito = brasil::frModulo10;
  fpModulo.Calcular();
  return std::to_string(fpModulo.DigitoFinal());
}

std::string TRUViBancoPine::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return ZerosEsquerda(rtl::OnlyNumber(Cedente().Agencia()), fpTamanhoAgencia) + titulo.Carteira() +
         ZerosEsquerda(rtl::RightStr(Cedente().Operacao, 7), 7) + titulo.NossoNumero() +
         CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoPine::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoPine::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "/" + Cedente().CodigoCedente;
}

std::string TRUViBancoPine::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::span<const TMotivo> tabela;
  if (tipo == toRetornoBaixaRejeitada) tabela = kMotivosBaixaRejeitadaPine;
  if (tipo == toRetornoInstrucaoRejeitada) tabela = kMotivosInstrucaoRejeitadaPine;
  if (tipo == toRetornoRegistroRecusado) tabela = kMotivosRegistroRecusadoPine;
  if (const TMotivo* m = ProcurarMotivo(tabela, codMotivo)) return std::string(m->Texto);
  return MotivoNaoListado(codMotivo, 2);
}

std::string TRUViBancoPine::MontarCampoNossoNumeroRemessa(TRUViTitulo& titulo) {
  const std::string numero = Cedente().ResponEmissao == tbCliEmite
                                 ? titulo.NossoNumero() + CalcularDigitoVerificador(titulo)
                                 : std::string(11, '0');
  return numero + Brancos(16);
}

std::string TRUViBancoPine::DefineCodigoCarteira(TRUViTitulo&) {
  return Cedente().ResponEmissao == tbCliEmite ? "D" : "1";
}

void TRUViBancoPine::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(
      MontarRegistro(kRegistros400Pine[0], {"01REMESSA01", "COBRANCA", Cedente().CodigoCedente, Cedente().NomeCedente,
                                            "643", "BANCO PINE", DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

void TRUViBancoPine::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const bool multa = titulo.PercentualMulta > 0;
  const std::string codigoMulta = !multa ? "0" : titulo.CodigoMulta == cmValorFixo ? "1" : "2";
  const std::string valorMulta =
      !multa ? "0" : std::to_string(rtl::Round(static_cast<long double>(titulo.PercentualMulta) *
                                               (codigoMulta == "1" ? 100 : 10000)));
  const std::string diasMulta = multa && titulo.DataMulta > 0
                                    ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataMulta), 2, "DataMulta")
                                    : "00";
  const std::string diasProtesto = titulo.DataProtesto > 0
                                       ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto")
                                       : "00";
  const std::string especie = CodigoEspecie(kEspeciesPine, rtl::Trim(titulo.EspecieDoc));
  if (rtl::UTF8Length(especie) != 2)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": espécie \"" + especie +
                      "\" sem código de 2 caracteres");
  if (rtl::UTF8Length(rtl::Trim(s.UF)) > 2)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": UF do sacado \"" + s.UF +
                      "\" com mais de 2 caracteres");
  const bool instrucao94 = Instrucao94(titulo);
  const std::string avalistaMensagem =
      instrucao94 ? (titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : "") : s.SacadoAvalista.NomeAvalista;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Pine[1],
      {"1", InscricaoPine(c.TipoInscricao == pFisica ? pFisica : pJuridica), DocumentoPine(c.CNPJCPF()),
       c.CodigoCedente, titulo.NumeroDocumento, MontarCampoNossoNumeroRemessa(titulo), codigoMulta, valorMulta,
       diasMulta, "", DefineCodigoCarteira(titulo), movimento,
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, DataCnab(vencimento, "ddmmyy"),
       Centavos(titulo.ValorDocumento()), std::to_string(fpNumero), "00000", especie,
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"), InstrucaoPine(titulo.Instrucao1),
       InstrucaoPine(titulo.Instrucao2), Centavos(titulo.ValorMoraJuros),
       titulo.ValorDesconto > rtl::Currency(0) ? DataCnab(titulo.DataDesconto, "ddmmyy") : "000000",
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       InscricaoPine(s.Pessoa), DocumentoPine(s.CNPJCPF), s.NomeSacado, "",
       s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade,
       rtl::Trim(s.UF), avalistaMensagem, diasProtesto, "0", std::to_string(remessa.Count() + 1)})));

  // Message lines: from the first, or from the second when the first went to columns 352-391.
  const int primeira = instrucao94 ? 1 : 0;
  if (titulo.Mensagem.Count() > primeira) {
    std::string mensagens = "20";
    for (int i = primeira; i < titulo.Mensagem.Count() && i < 5; ++i) {
      std::string linha = titulo.Mensagem[i];
      if (rtl::UTF8Length(linha) > 69) linha = rtl::UTF8Copy(linha, 1, 69);
      mensagens += linha + Brancos(69 - static_cast<int>(rtl::UTF8Length(linha)));
    }
    remessa.Add(rtl::UpperCase(
        MontarRegistro(kRegistros400Pine[2], {mensagens, "", std::to_string(remessa.Count() + 1)})));
  }

  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  if (!fCorrespondente && !rtl::Trim(a.NomeAvalista).empty()) {
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistros400Pine[4], {"5", "", InscricaoPine(a.Pessoa), DocumentoPine(a.CNPJCPF),
                               a.Logradouro + " " + a.Numero + " " + a.Complemento, a.Bairro, ZerosEsquerda(a.CEP, 8),
                               a.Cidade, a.UF, "", std::to_string(remessa.Count() + 1)})));
  }

  const int notas = titulo.ListaDadosNFe.Count();
  for (int i = 0; i < notas; i += 3) {
    std::vector<std::string> v;
    for (int j = i; j < i + 3; ++j) {
      if (j < notas) {
        const TRUViDadosNFe& n = titulo.ListaDadosNFe.Items(j);
        v.insert(v.end(), {n.NumNFe, Centavos(n.ValorNFe), DataCnab(n.EmissaoNFe, "ddmmyyyy"),
                           ZerosEsquerda(n.ChaveNFe, 44)});
      } else {
        v.insert(v.end(), {"", "0", "0", "0"});
      }
    }
    remessa.Add(MontarRegistro(kRegistros400Pine[3], {"4", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                                       v[10], v[11], "", std::to_string(remessa.Count() + 1)}));
  }
}

void TRUViBancoPine::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Pine[5], {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoPine::LerNossoNumeroRetorno(std::string_view linha, TRUViTitulo& titulo) {
  titulo.SetNossoNumero(Texto(linha, 63, 72));
}

void TRUViBancoPine::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != 643) RetornoDeOutroBanco();
  const std::string codigo = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeira = retorno[1];
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento = inscricao == 1 ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  ValidarDadosRetorno("", "", false, documento);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != rtl::Trim(cedente.CodigoCedente))
    throw rtl::Exception("Código da Empresa do arquivo inválido " + codigo + " c:" + cedente.CodigoCedente);
  cedente.TipoInscricao = inscricao == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.NumeroDocumento = Texto(linha, 38, 62);
    t.SeuNumero = Texto(linha, 117, 126);
    t.SetCarteira(Texto(linha, 83, 85));
    t.EspecieDoc = CodToEspecieDocPine(Inteiro(linha, 174, 175));
    LerNossoNumeroRetorno(linha, t);
    const std::string carac = Texto(linha, 108, 108);
    t.CaracTitulo = carac == "1" ? tcSimples : carac == "2" ? tcVinculada : carac == "3" ? tcCaucionada : tcDireta;
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorPago = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorRecebido = t.ValorPago + Valor(linha, 267, 279);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    if (Coluna(linha, 386, 387) != "00") t.DataCredito = Data(retorno, linha, 386, 388, 390, 2);
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (ocorrencia == 3 || ocorrencia == 15 || ocorrencia == 16) {
      for (int coluna = 378; coluna <= 386; coluna += 2) {
        const int motivo = static_cast<int>(Inteiro(linha, coluna, coluna + 1));
        if (motivo <= 0) continue;
        t.MotivoRejeicaoComando.Add(Texto(linha, coluna, coluna + 1));
        t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
      }
    }
  }
}

// --- Pine through Bradesco --------------------------------------------------------------

TRUViBancoPineBradesco::TRUViBancoPineBradesco(TRUViBanco& owner) : TRUViBancoPine(owner, kDadosPineBradesco, true) {}

std::string TRUViBancoPineBradesco::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, titulo.Carteira() + titulo.NossoNumero());
}

std::string CampoLivreBradesco(const TRUViCedente& cedente, TRUViTitulo& titulo) {
  return ZerosEsquerda(rtl::OnlyNumber(cedente.Agencia()), 4) + titulo.Carteira() + titulo.NossoNumero() +
         ZerosEsquerda(rtl::RightStr(cedente.Conta(), 7), 7) + "0";
}

std::string NossoNumeroBradesco(TRUViTitulo& titulo, const std::string& digito) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + digito;
}

std::string CodigoCedenteBradesco(const TRUViCedente& c) {
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoPineBradesco::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return CampoLivreBradesco(Cedente(), titulo);
}

std::string TRUViBancoPineBradesco::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return NossoNumeroBradesco(titulo, CalcularDigitoVerificador(titulo));
}

std::string TRUViBancoPineBradesco::MontarCampoCodigoCedente(TRUViTitulo&) { return CodigoCedenteBradesco(Cedente()); }

std::string TRUViBancoPineBradesco::MontarCampoNossoNumeroRemessa(TRUViTitulo& titulo) {
  const std::string numero = Cedente().ResponEmissao == tbCliEmite
                                 ? ZerosEsquerda(titulo.NossoNumero() + CalcularDigitoVerificador(titulo), 13)
                                 : std::string(13, '0');
  return std::string(11, '0') + numero + Brancos(3);
}

std::string TRUViBancoPineBradesco::DefineCodigoCarteira(TRUViTitulo&) {
  return Cedente().ResponEmissao == tbCliEmite ? "4" : "7";
}

void TRUViBancoPineBradesco::LerNossoNumeroRetorno(std::string_view linha, TRUViTitulo& titulo) {
  TRUViBancoPine::LerNossoNumeroRetorno(linha, titulo);
  titulo.NossoNumeroCorrespondente = Texto(linha, 95, 94 + fpTamanhoMaximoNossoNum);
}

namespace {

std::string CodToEspecieDocPine(int64_t codigo) {
  for (const TEspecieBanco& e : kEspeciesPine)
    if (InteiroDef(std::string(e.Codigo), -1) == codigo && e.Sigla != "OU") return std::string(e.Sigla);
  return "OU";
}

}  // namespace

}  // namespace boleto
