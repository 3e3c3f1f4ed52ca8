#include "boleto/bancos/banco_rendimento.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_pine.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences (columns 109-110); what no row lists reads as other occurrences and every
// kind without a row is written "02".
constexpr TOcorrenciaBanco kOcorrenciasRendimento[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-Entrada Confirmada"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-Entrada Rejeitada"),
    Ocorrencia(6, toRetornoLiquidado, "06-Liquidacao Normal"),
    Ocorrencia(7, toRetornoLiquidadoParcialmente),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-Baixa Automática"),
    Ocorrencia(10, toRetornoBaixadoInstAgencia, "10-Baixa por ter sido liquidado"),
    Ocorrencia(11, toRetornoTituloEmSer),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-Confirma Abatimento"),
    Ocorrencia(13, toRetornoAbatimentoCancelado, "13-Abatimento Cancelado"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-Vencimento Alterado"),
    Ocorrencia(15, toRetornoLiquidadoEmCartorio, "15-Baixa Rejeitada"),
    Ocorrencia(16, toRetornoBaixadoFrancoPagamento, "16-Instrução Rejeitada"),
    Ocorrencia(19, toRetornoRecebimentoInstrucaoProtestar, "19-Confirma Recebimento de Ordem de Protesto"),
    Ocorrencia(20, toRetornoRecebimentoInstrucaoSustarProtesto, "20-Confirma Recebimento de Ordem de Sustação"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-Título enviado para cartório"),
    Ocorrencia(40, toRetornoBaixaPorProtesto, "40-Tarifa de Entrada (debitada na Liquidação) "),
    Ocorrencia(41, toRetornoLiquidadoAposBaixaOuNaoRegistro),
    Ocorrencia(42, toRetornoRetiradoDeCartorio),
    Ocorrencia(43, toRetornoDespesasProtesto, "43-Baixado por ter sido protestado"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasRendimento{
    .Comum = kOcorrenciasRendimento,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// The movement codes the detail writes (columns 109-110) and those read back, which differ.
constexpr TOcorrenciaBanco kMovimentosEscritosRendimento[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(3, toRemessaProtestoFinsFalimentares),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(5, toRemessaCancelarAbatimento),
    SoEscrita(6, toRemessaAlterarVencimento),
    SoEscrita(7, toRemessaAlterarControleParticipante),
    SoEscrita(8, toRemessaAlterarNumeroControle),
    SoEscrita(9, toRemessaProtestar),
    SoEscrita(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoEscrita(19, toRemessaCancelarInstrucaoProtesto),
    SoEscrita(20, toRemessaAlterarValorTitulo),
    SoEscrita(23, toRemessaTransferenciaCarteira),
    SoEscrita(24, toRemessaDevTransferenciaCarteira),
    SoEscrita(31, toRemessaOutrasOcorrencias),
};
constexpr TOcorrenciaBanco kMovimentosLidosRendimento[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(5, toRemessaCancelarAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarControleParticipante),
    SoLeitura(8, toRemessaAlterarNumeroControle),
    SoLeitura(9, toRemessaProtestar),
    SoLeitura(10, toRemessaNaoProtestar),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(47, toRemessaAlterarValorTitulo),
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosRendimento{
    .Comum = kMovimentosEscritosRendimento,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosLidosRendimento{
    .Comum = kMovimentosLidosRendimento,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosRendimento{
    .Nome = "RENDIMENTO",
    .Numero = 633,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasRendimento,
    .MovimentosLidos = &kTabelaMovimentosLidosRendimento,
    .MovimentosEscritos = &kTabelaMovimentosEscritosRendimento,
};

constexpr TMotivo kMotivosRegistroRecusadoRendimento[] = {
    {3, "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {4, "04-Sigla do Estado inválida"},
    {5, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {6, "06-Código do Banco inválido"},
    {8, "08-Nome do sacado não informado"},
    {10, "10-Logradouro não informado "},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Valor de IOF não numérico"},
    {21, "21-Movimento para título não cadastrado no sistema"},
    {22, "22-Valor de desconto + abatimento maior que o valor do título"},
    {25, "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {26, "26-Espécie de documento inválida"},
    {27, "27-Data de emissão do título inválida"},
    {28, "28-Seu número não informado"},
    {29, "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {30, "30-Valor do título não numérico ou inválido"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {38, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {39, "39-Valor de abatimento não numérico"},
    {42, "42-Título já existente em nossos registros. Nosso número não aceito"},
    {43, "43-Título enviado em duplicidade nesse movimento"},
    {44, "44-Título zerado ou em branco; ou não numérico na remessa"},
    {46, "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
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
constexpr TMotivo kMotivosBaixaRejeitadaRendimento[] = {
    {5, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {6, "06-Solicitação de baixa para título não registrado no sistema"},
    {8, "08-Solicitação de baixa para título em float"},
};
constexpr TMotivo kMotivosInstrucaoRejeitadaRendimento[] = {
    {4, "04-Data de vencimento não numérica ou inválida"},
    {5, "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Campo livre não informado"},
    {21, "21-Título não registrado no sistema"},
    {22, "22-Título baixado ou liquidado"},
    {26, "26-Espécie de documento inválida "},
    {27, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {28, "28-Título tem instrução de cartório ativa"},
    {29, "29-Título não tem instrução de carteira ativa"},
    {30, "30-Existe instrução de não protestar, ativa para o título"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Título Descontado – Instrução não permitida para a carteira"},
    {38, "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {39, "39-Título em cartório"},
    {40, "40-Instrução recusada – Reprovado no Represamento para Análise"},
    {44, "44-Título zerado ou em branco; ou não numérico na remessa "},
    {51, "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {57, "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto "
         "inválido"},
    {99, "99-Ocorrência desconhecida na remessa"},
};

constexpr TEspecieBanco kEspeciesRendimento[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
};

// Header (type 0), CNAB 400 — Banco Rendimento, "Cobrança CNAB 400".
constexpr TCampoCnab kHeader400Rendimento[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e literal remessa"},
    {12, 26, 'X', "Literal serviço"},
    {27, 40, '9', "Código da empresa"},
    {41, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 1), CNAB 400 — same layout; its sequence takes seven columns.
constexpr TCampoCnab kDetalhe400Rendimento[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição"},
    {4, 17, 'X', "CNPJ/CPF da empresa"},
    {18, 31, '9', "Código da empresa"},
    {32, 62, 'X', "Brancos"},
    {63, 73, '9', "Zeros"},
    {74, 89, 'X', "Brancos"},
    {90, 90, '9', "Código da multa"},
    {91, 103, '9', "Percentual da multa"},
    {104, 105, '9', "Número de dias para a multa"},
    {106, 107, 'X', "Brancos"},
    {108, 108, '9', "Código da carteira"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 119, 'X', "Número do documento"},
    {120, 120, 'X', "Branco"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 147, '9', "Agência cobradora"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, 'X', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Bairro do sacado"},
    {327, 334, '9', "CEP do sacado"},
    {335, 349, 'X', "Cidade do sacado"},
    {350, 351, 'X', "UF do sacado"},
    {352, 381, 'X', "Nome do sacador/avalista"},
    {382, 391, 'X', "Brancos"},
    {392, 393, '9', "Dias para protesto"},
    {394, 400, '9', "Número sequencial do registro"},
};

// Message (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400Rendimento[] = {
    {1, 2, '9', "Identificação do registro"},
    {3, 82, 'X', "Mensagem 1"},
    {83, 162, 'X', "Mensagem 2"},
    {163, 242, 'X', "Mensagem 3"},
    {243, 322, 'X', "Mensagem 4"},
    {323, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400Rendimento[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Rendimento[] = {
    {"Header", 400, Marca400('0'), kHeader400Rendimento},
    {"Transação", 400, Marca400('1'), kDetalhe400Rendimento},
    {"Mensagem", 400, Marca400('2'), kMensagem400Rendimento},
    {"Trailer", 400, Marca400('9'), kTrailer400Rendimento},
};

std::string LinhaMensagemRendimento(const rtl::TStringList& mensagem, int i) { return i < mensagem.Count() ? mensagem[i] : ""; }

}  // namespace

TRUViBancoRendimento::TRUViBancoRendimento(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosRendimento) {}

std::span<const TRegistroCnab> TRUViBancoRendimento::RegistrosCnab() const { return kRegistros400Rendimento; }

std::string TRUViBancoRendimento::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, titulo.Carteira() + titulo.NossoNumero());
}

std::string TRUViBancoRendimento::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return CampoLivreBradesco(Cedente(), titulo);
}

std::string TRUViBancoRendimento::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return NossoNumeroBradesco(titulo, CalcularDigitoVerificador(titulo));
}

std::string TRUViBancoRendimento::MontarCampoCodigoCedente(TRUViTitulo&) { return CodigoCedenteBradesco(Cedente()); }

std::string TRUViBancoRendimento::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasRendimento, LayoutRemessa(), tipo);
}

std::string TRUViBancoRendimento::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::span<const TMotivo> tabela;
  if (tipo == toRetornoRegistroRecusado) tabela = kMotivosRegistroRecusadoRendimento;
  else if (tipo == toRetornoLiquidadoEmCartorio) tabela = kMotivosBaixaRejeitadaRendimento;
  else if (tipo == toRetornoBaixadoFrancoPagamento) tabela = kMotivosInstrucaoRejeitadaRendimento;
  else return "";
  if (const TMotivo* m = ProcurarMotivo(tabela, codMotivo)) return std::string(m->Texto);
  return MotivoNaoListado(codMotivo, 3);
}

void TRUViBancoRendimento::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Rendimento[0], {"01REMESSA01", "COBRANCA", ZerosEsquerda(Cedente().CodigoCedente, 14), "",
                                   Cedente().NomeCedente, "633", fpNome, DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

void TRUViBancoRendimento::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const std::string inscricao = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "04";
  if (titulo.CaracTitulo != tcSimples && titulo.CaracTitulo != tcVinculada)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) +
                      ": só cobrança simples ou vinculada tem código no registro");
  // A fixed fine is sent as its share of the title's value.
  long double percentual = titulo.PercentualMulta;
  if (titulo.MultaValorFixo) {
    const long double valor = titulo.ValorDocumento().ToDouble();
    percentual = valor > 0 ? titulo.PercentualMulta / valor * 100 : 0;
  }
  const std::string diasProtesto =
      titulo.DataProtesto > 0 && rtl::DateOf(titulo.DataProtesto) > rtl::DateOf(vencimento)
          ? DiasCnab(titulo, DiasEntre(vencimento, titulo.DataProtesto), 2, "DataProtesto")
          : "00";
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Rendimento[1],
      {"1", inscricao, ZerosEsquerda(Documento(c.CNPJCPF()), 14), ZerosEsquerda(c.CodigoCedente, 14), "", "0", "",
       titulo.PercentualMulta > 0 ? "2" : "0", std::to_string(rtl::Round(percentual * 10000)), "01", "",
       titulo.CaracTitulo == tcSimples ? "1" : "2", movimento, titulo.NumeroDocumento, "",
       DataCnab(vencimento, "ddmmyy"), Centavos(titulo.ValorDocumento()), "633", "00000",
       CodigoEspecie(kEspeciesRendimento, rtl::Trim(titulo.EspecieDoc)), "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       "0000", Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), inscricao,
       ZerosEsquerda(Documento(s.CNPJCPF), 14), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento,
       s.Bairro, rtl::OnlyNumber(s.CEP), s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista, "", diasProtesto,
       std::to_string(remessa.Count() + 1)})));
  // The first message line is not sent: the record holds the second to the fifth.
  const rtl::TStringList& m = titulo.Mensagem;
  if (m.Count() >= 2) {
    remessa.Add(rtl::UpperCase(MontarRegistro(kRegistros400Rendimento[2],
                                              {"20", LinhaMensagemRendimento(m, 1), LinhaMensagemRendimento(m, 2), LinhaMensagemRendimento(m, 3),
                                               LinhaMensagemRendimento(m, 4), "", std::to_string(remessa.Count() + 1)})));
  }
}

void TRUViBancoRendimento::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(kRegistros400Rendimento[3], {"9", "", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoRendimento::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  const std::string codigo = TextoTrim(header, 27, 46);
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(header, 27, 26 + fpTamanhoAgencia);
  const std::string conta = TextoTrim(header, 31, 30 + fpTamanhoConta);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeira = retorno[1];
  const int64_t inscricao = Inteiro(primeira, 2, 3);
  const std::string documento = inscricao == 1 ? Texto(primeira, 7, 17) : Texto(primeira, 4, 17);
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != ZerosEsquerda(cedente.CodigoCedente, 14))
    throw rtl::Exception("Código da Empresa do arquivo inválido.");
  cedente.TipoInscricao = inscricao == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) {
    DocumentoCedenteRetorno(documento);
    cedente.CodigoCedente = codigo;
    cedente.NomeCedente = nome;
    cedente.SetAgencia(agencia);
    cedente.SetConta(conta);
  }

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = TextoTrim(linha, 117, 126);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    const int motivo = static_cast<int>(Inteiro(linha, 378, 385));
    if (motivo > 0) {
      t.MotivoRejeicaoComando.Add(Texto(linha, 378, 385));
      t.DescricaoMotivoRejeicaoComando.Add(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, motivo));
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.SetNossoNumero(Texto(linha, 63, 71));
    t.SetCarteira(Texto(linha, 108, 108));
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

}  // namespace boleto
